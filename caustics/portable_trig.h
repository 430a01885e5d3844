// SPDX-License-Identifier: Apache-2.0
// Sine, cosine and tangent by the host's own arithmetic. The C libraries of
// Linux and Windows round some of their results differently, and a photon's
// direction or the camera's field off by one bit can move a photon across
// the edge of a gather, which changes a pixel: with these, the same scene
// gives the same bits on both. Accurate to a few units in the last place for
// arguments up to about a million radians.
#pragma once

double portable_sin(double x);
double portable_cos(double x);
double portable_tan(double x);

// Both of x at once, from one reduction: the same bits as the two calls.
struct SineCosine {
    double sin;
    double cos;
};
SineCosine portable_sin_cos(double x);
