// SPDX-License-Identifier: Apache-2.0
// What the prism scene's tests share: the built library, loaded by file name
// as a host loads it, with this program's scene host functions handed over,
// and scenes to trace photons through.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "glass/angle.h"
#include "glass/glass_params.h"
#include "prism/prism_formula.h"
#include "prism/scene_host.h"
#include "tests/support/float_bits.h"

// The built library, loaded once, with this program's module handed over:
// its host functions are the scene host's.
const ShaderLibrary& library_bound_to_scene();

// A scene of the prism with apex `apex_deg`, the beam at `incidence_deg` (NaN:
// minimum deviation at the mid index), and the glass `params`.
SceneSetup make_setup(irisfan_params params, double apex_deg = 60.0, double incidence_deg = NAN);

// One photon whose first draw is `t`, from the middle of the beam.
ScenePhotonTrace trace_at(const SceneSetup& setup, double t);

// The deviation of the photon's exit direction, radians.
double deviation(const SceneSetup& setup, const ScenePhotonTrace& trace);

// The glass of the default run: like a common crown glass, no boost.
constexpr irisfan_params kCrownGlass = kDefaultGlass;
