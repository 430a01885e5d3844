// SPDX-License-Identifier: Apache-2.0
// The reference beam: light of a real spectrum through the same prism,
// refracted by the host itself with the glass's own index at each photon's
// wavelength. No shader is called for it; it is what real glass does.
#pragma once

#include <cstdint>

#include "glass/dispersion.h"
#include "glass/white_balance.h"
#include "prism/scene_host.h"

// Where photon `index` of `count` starts across the beam and its wavelength,
// stratified over the spectrum of equal energy (glass/wavelength_colour.h):
// (index + u) / count of the way, u from the photon's own stream. The streams
// are not the white beam's, so the two beams are independent samples.
struct ReferenceDraws {
    double across;
    double wavelength_nm;
};
ReferenceDraws reference_draws(uint64_t seed, uint64_t index, uint64_t count);

// All the host saw of one reference photon.
struct ReferenceTrace {
    double wavelength_nm;
    Rgb colour;  // wavelength_colour(wavelength_nm), the energy it carries
    Vec2 points[kMaxGlassHits + 2];
    int point_count;
    int refraction_count;  // faces it was refracted or reflected at
    bool met_tir;
    // missed_glass, stopped_at_bound, or for a photon out of the glass
    // lost_tir, landed or left_scene: the first that applies.
    PhotonOutcome outcome;
    Vec2 exit_direction;
    bool landed;  // on the screen
    double screen_along;
};

// Sends one photon of the wavelength through the glass from `across` of the
// way over the beam, following total internal reflection inside as the light
// really goes, for at most kMaxGlassHits meetings with the glass.
ReferenceTrace trace_reference_photon(const SceneGeometry& scene, const Dispersion& glass,
                                      double wavelength_nm, double across);

// Whether light of every wavelength of the spectrum gets through the prism,
// in at the first face and out at the second, as the scene needs of the
// reference beam; false with the first wavelength that does not (the index
// is highest at the spectrum's short end, so that is where it fails first).
bool reference_gets_through(const SceneGeometry& scene, const Dispersion& glass,
                            double* failing_nm);
