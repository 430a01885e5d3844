// SPDX-License-Identifier: Apache-2.0
// The scene in its plane: a triangular prism of glass, a collimated white beam
// aimed at its first face, and a screen beyond it. Lengths are in units of the
// prism's face; angles in radians.
#pragma once

#include "prism/vec2.h"

// A side of the prism's outline, from a to b, with its outward unit normal.
struct Face {
    Vec2 a;
    Vec2 b;
    Vec2 outward;
};

enum : int { kEntryFace = 0, kExitFace = 1, kBaseFace = 2, kFaceCount = 3, kNoFace = -1 };

struct SceneGeometry {
    double apex;       // the angle between the entry and exit faces
    double incidence;  // the beam's angle to the entry face's normal
    Face faces[kFaceCount];
    Vec2 beam_direction;  // unit
    Vec2 beam_centre;     // the middle of the line the beam starts from
    Vec2 beam_across;     // unit, along that line
    double beam_width;
    Vec2 screen_a;  // the screen, from a to b
    Vec2 screen_b;
};

// The prism stands on its base with the apex up, the beam comes in from the
// left and leaves towards the right. A positive incidence tilts the beam
// towards the apex from the entry face's inward normal. The screen stands
// square to the ray of the mean of `index_lo` and `index_hi` through the
// middle of the beam, long enough for the rays of both; when that ray does
// not leave the glass at the second face it meets, the screen stands upright
// to the right.
SceneGeometry make_scene_geometry(double apex, double incidence, double index_lo, double index_hi);

struct GlassHit {
    int face;
    Vec2 point;
};

// The first face of the glass that the ray from `origin` along `direction`
// meets, leaving out `from_face`, the face it starts on (kNoFace for none).
bool next_glass_hit(const SceneGeometry& scene, Vec2 origin, Vec2 direction, int from_face,
                    GlassHit* hit);

// Where the ray meets the screen: `along` runs from 0 at screen_a to 1 at
// screen_b.
bool screen_hit(const SceneGeometry& scene, Vec2 origin, Vec2 direction, Vec2* point,
                double* along);
