// SPDX-License-Identifier: Apache-2.0
#include "tests/prism/scene_fixture.h"

#include <cstdlib>
#include <string>

#include "prism/run_totals.h"
#include "standin/host_seam.h"
#include "tests/support/load_or_abort.h"

// Builds scenes around one library and traces single photons through them. The library is a
// function-local static, loaded and given its module handle once, on first use, so the pointer
// each setup keeps stays valid between tests.
const ShaderLibrary& library_bound_to_scene() {
    static const ShaderLibrary library = [] {
        ShaderLibrary loaded = load_or_abort(IRISFAN_LIBRARY_PATH);
        loaded.set_module_handle(standin_self_module());
        return loaded;
    }();
    return library;
}

SceneSetup make_setup(irisfan_params params, double apex_deg, double incidence_deg) {
    SceneSetup setup{};
    setup.library = &library_bound_to_scene();
    setup.params = params;
    const double apex = radians(apex_deg);
    const double mid =
        (static_cast<double>(params.ior_red) + static_cast<double>(params.ior_magenta)) / 2.0;
    // NaN equals nothing, itself included, so only isnan can detect the default. That branch is
    // already in radians; a given angle is converted.
    const double incidence =
        std::isnan(incidence_deg) ? minimum_deviation_incidence(apex, mid) : radians(incidence_deg);
    setup.geometry = make_scene_geometry(apex, incidence, static_cast<double>(params.ior_red),
                                         static_cast<double>(params.ior_magenta));
    return setup;
}

ScenePhotonTrace trace_at(const SceneSetup& setup, double t) {
    PhotonDraws draws{};
    draws.across = 0.5;
    draws.first = t;
    // A fixed state leaves t as the only draw that differs between calls.
    draws.state = 12345;
    return trace_photon(setup, draws);
}

double deviation(const SceneSetup& setup, const ScenePhotonTrace& trace) {
    return deviation_of(setup.geometry, trace.exit_direction);
}
