// SPDX-License-Identifier: Apache-2.0
// How a photon's path ended, one outcome each, in every host that traces
// photons through glass with the library: the prism's two beams and the 3-D
// scene. A host uses the values its scene can reach; each value's comment
// says what it means in each. Internal names: what users read (the JSON's
// keys, the table's words) is each program's own.
#pragma once

enum class PhotonOutcome {
    // The end the host traces photons for. Prism: out of the glass refracted
    // at two faces or more without total internal reflection, and met the
    // screen. 3-D: stored on a diffuse receiver after a path through glass
    // only.
    landed,
    // Prism: out of the glass as for `landed`, and passed the screen by (its
    // users read "missed_screen"). 3-D: left the scene.
    left_scene,
    // Prism: never met the glass.
    missed_glass,
    // 3-D: met a diffuse receiver with no glass on its path: direct light,
    // which the host does not store.
    absorbed,
    // Prism: met total internal reflection, then left the glass.
    lost_tir,
    // Still going when the host's bound on a path was reached. Prism: in the
    // glass after kMaxGlassHits hits (its users read "stopped_in_glass").
    // 3-D: after the bounce limit.
    stopped_at_bound,
    // The shader did not send it on.
    not_sent_on,
    // The shader sent it on with a negative or non-finite energy; stopped there.
    bad_energy,
    // 3-D: met a diffuse receiver after glass only, as for `landed`, but
    // beyond its light's range, where the light has nothing left to give:
    // not stored.
    beyond_range,
    // Prism: left the glass after fewer than two refractions, or along no
    // finite direction. 3-D: sent on along no direction (of no length, or
    // not finite).
    other,
};
constexpr int kPhotonOutcomeCount = 10;
