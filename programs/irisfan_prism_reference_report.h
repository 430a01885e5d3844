// SPDX-License-Identifier: Apache-2.0
// The part of irisfan-prism's table and JSON that compares the white beam
// with the reference beam.
#pragma once

#include <string>

#include "prism/beam_comparison.h"

// The hues (where irisfan sends each, its wavelength, where the reference
// sends that, the difference), the mean colour landed from each beam and
// each fan's width.
std::string reference_table_text(const BeamComparison& comparison, const std::string& glass);

// The same as a JSON object, the value of the run's member "reference".
std::string reference_json(const BeamComparison& comparison, const std::string& glass);
