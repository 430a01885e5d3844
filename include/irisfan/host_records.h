// SPDX-License-Identifier: Apache-2.0
// The rendering host's records, in its 32-bit layout.
//
// These are the only declarations of host memory in the project: the shader
// and the stand-in host both include this header. The host owns every byte of
// these records; the shader only reads the fields named here and never writes
// any of them. Fields the shader does not use are opaque padding.
#pragma once

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

typedef struct RenderState RenderState;
typedef struct ShaderDescriptor ShaderDescriptor;

/// A colour, used for photon energy. Owned by the host.
typedef struct Color {
    float r;  ///< byte 0: red energy.
    float g;  ///< byte 4: green energy.
    float b;  ///< byte 8: blue energy.
    float a;  ///< byte 12: fourth value; the shader never reads it.
} Color;

/// A direction. Owned by the host; the shader has the host fill one and hands
/// it back, but never reads it.
typedef struct Vector {
    float x;  ///< byte 0.
    float y;  ///< byte 4.
    float z;  ///< byte 8.
} Vector;

/// The host's state for the photon being traced. Owned by the host.
struct RenderState {
    unsigned char host_private_0[40];  ///< bytes 0-39: host data, not read.
    /// byte 40: the state that spawned this one; null at the root of a chain.
    const RenderState* parent_state;
    /// byte 44: ray type code. 13, 14 and 15 mark a photon transmitted through
    /// a surface, whose parent is the state that sent it on.
    int32_t ray_type;
    unsigned char host_private_48[208];  ///< bytes 48-255: host data, not read.
    /// byte 256: the descriptor of the running shader; compared by identity.
    const ShaderDescriptor* current_shader;
};

/// The host's descriptor of the running shader. Owned by the host.
struct ShaderDescriptor {
    unsigned char host_private_0[96];  ///< bytes 0-95: host data, not read.
    /// byte 96: distance in bytes from each parameter slot to its 32-bit
    /// connection word; 0 when no parameter of this shader is connected.
    int32_t connection_offset;
};

// The ray types of a photon transmitted through a surface.
enum { kRayTransmitFirst = 13, kRayTransmitLast = 15 };

// A wrong target or a stray field fails here, at compile time, not in a render.
static_assert(sizeof(void*) == 4, "the host's records are laid out for a 32-bit target");
static_assert(sizeof(float) == 4 && sizeof(double) == 8, "IEEE single and double expected");
static_assert(offsetof(Color, r) == 0, "Color.r at byte 0");
static_assert(offsetof(Color, g) == 4, "Color.g at byte 4");
static_assert(offsetof(Color, b) == 8, "Color.b at byte 8");
static_assert(offsetof(Color, a) == 12, "Color.a at byte 12");
static_assert(sizeof(Color) == 16, "Color is 16 bytes");
static_assert(offsetof(Vector, x) == 0, "Vector.x at byte 0");
static_assert(offsetof(Vector, y) == 4, "Vector.y at byte 4");
static_assert(offsetof(Vector, z) == 8, "Vector.z at byte 8");
static_assert(sizeof(Vector) == 12, "Vector is 12 bytes");
static_assert(offsetof(RenderState, parent_state) == 40, "RenderState.parent_state at byte 40");
static_assert(offsetof(RenderState, ray_type) == 44, "RenderState.ray_type at byte 44");
static_assert(offsetof(RenderState, current_shader) == 256,
              "RenderState.current_shader at byte 256");
static_assert(offsetof(ShaderDescriptor, connection_offset) == 96,
              "ShaderDescriptor.connection_offset at byte 96");
