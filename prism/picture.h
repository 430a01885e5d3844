// SPDX-License-Identifier: Apache-2.0
// The picture of a run, as 8-bit sRGB: the fan tone-mapped, the spectrum that
// landed on the screen beside it, and the outlines of the prism and the screen.
#pragma once

#include "display/picture.h"
#include "prism/beam_comparison.h"
#include "prism/comparison_layout.h"
#include "prism/run_scene.h"

Picture compose_picture(const RunResult& run, const SceneGeometry& scene);

// A run with a reference beam, laid out by `layout` (comparison_layout.h):
// the white beam's picture over the reference's, at the same exposure, each
// labelled, and below them their two screens side by side with the pure hues
// marked where each beam sends them. The run's pictures are of the size of
// the layout's scenes.
Picture compose_comparison_picture(const RunResult& run, const SceneGeometry& scene,
                                   const BeamComparison& comparison,
                                   const ComparisonLayout& layout);
