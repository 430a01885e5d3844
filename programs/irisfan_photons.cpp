// SPDX-License-Identifier: Apache-2.0
// irisfan-photons: sends a few photons through the built library, as a host
// would, and prints what the host saw of each. A white photon is split at a
// chosen spectrum position; the colour it leaves with is then sent back in as
// a coloured photon, which is refracted again with the index its colour
// implies.
#include <cstdio>
#include <string>

#include "standin/host_recorder.h"
#include "standin/host_seam.h"
#include "standin/shader_library.h"

namespace {

struct Seen {
    float ior_in;
    float ior_out;
    Color energy;
};

Seen send(const ShaderLibrary& library, Color energy, RenderState* state, irisfan_params* params,
          double t) {
    reset_host_recorder();
    host_recorder().script.random_results = {t};
    library.irisfan(&energy, state, params);
    Seen seen{};
    for (const HostCall& call : host_recorder().calls) {
        if (call.kind == HostCallKind::refraction_dir) {
            seen.ior_in = call.ior_in;
            seen.ior_out = call.ior_out;
        } else if (call.kind == HostCallKind::photon_transmission_specular) {
            seen.energy = call.energy_value;
        }
    }
    return seen;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : IRISFAN_DEFAULT_LIBRARY;
    ShaderLibrary library;
    std::string error;
    if (!load_shader_library(path.c_str(), &library, &error)) {
        std::fprintf(stderr, "irisfan-photons: %s\n", error.c_str());
        return 1;
    }
    library.set_module_handle(standin_self_module());
    std::printf("loaded %s, version %d\n", path.c_str(), library.version());

    irisfan_params params = {1.5f, 1.7f, 1.0f, 2.0f, 4.0f};
    std::printf("ior_red %g  ior_magenta %g  boosts yellow %g cyan %g magenta %g\n\n",
                params.ior_red, params.ior_magenta, params.boost_yellow, params.boost_cyan,
                params.boost_magenta);

    // The glass's surface: entry from outside, then the exit through the
    // same shader's surface, whose parent state is the entry.
    ShaderDescriptor glass{};
    RenderState light{};
    light.current_shader = nullptr;
    RenderState entry{};
    entry.current_shader = &glass;
    entry.ray_type = 13;
    entry.parent_state = &light;
    RenderState exit_state{};
    exit_state.current_shader = &glass;
    exit_state.ray_type = 13;
    exit_state.parent_state = &entry;

    std::printf("  t      entry (in -> out)   leaves with (r, g, b)         exit (in -> out)\n");
    for (double t : {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.999}) {
        const Seen split = send(library, {1, 1, 1, 0}, &entry, &params, t);
        const Seen again = send(library, split.energy, &exit_state, &params, 0.0);
        std::printf("  %-5g  %.7g -> %-10.8g  (%-9.6g %-9.6g %-9.6g)  %.8g -> %.7g\n", t,
                    static_cast<double>(split.ior_in), static_cast<double>(split.ior_out),
                    static_cast<double>(split.energy.r), static_cast<double>(split.energy.g),
                    static_cast<double>(split.energy.b), static_cast<double>(again.ior_in),
                    static_cast<double>(again.ior_out));
    }
    unload_shader_library(&library);
    return 0;
}
