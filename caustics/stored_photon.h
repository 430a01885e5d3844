// SPDX-License-Identifier: Apache-2.0
// A caustic photon as the photon map keeps it: where it landed, the power it
// brought, the receiver's normal there and the way it came, in 24 bytes, so
// that millions of them fit a 32-bit process.
#pragma once

#include <cstdint>

#include "caustics/scene.h"
#include "caustics/vec3.h"

struct StoredPhoton {
    float position[3];
    uint32_t power;       // red, green and blue with one shared exponent
    int16_t normal[2];    // unit vector, octahedral
    int16_t incoming[2];  // unit vector of arrival, octahedral
};
static_assert(sizeof(StoredPhoton) == 24, "a stored photon takes 24 bytes");

StoredPhoton store_photon(Vec3 position, Rgb power, Vec3 normal, Vec3 incoming);
Vec3 photon_position(const StoredPhoton& photon);
Rgb photon_power(const StoredPhoton& photon);
Vec3 photon_normal(const StoredPhoton& photon);
Vec3 photon_incoming(const StoredPhoton& photon);

// A unit vector in 32 bits, octahedral: 16 for each coordinate of the
// octahedron unfolded onto a square.
void encode_unit(Vec3 v, int16_t out[2]);
Vec3 decode_unit(const int16_t in[2]);
