// SPDX-License-Identifier: Apache-2.0
// old-glibc-host: a rendering host as small as one can be, written in C
// against the contract headers and the C library alone, so that it links
// against any glibc, an old one included (check_old_glibc.sh). It loads the
// plug-in by file name as a host does, hands over its own module, sends a
// fixed set of white and coloured photons through it, and prints one line a
// photon with the bits of what its host functions saw, then the C library's
// version. Exits 1 when the plug-in does not load or a photon is not refracted
// and sent on exactly once.
//
//   old-glibc-host LIBRARY
#include <dlfcn.h>
#include <gnu/libc-version.h>
#include <inttypes.h>
#include <stdio.h>
#include <string.h>

#include "irisfan/irisfan.h"

static uint32_t bits_of(float value) {
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

// What the host functions saw for the photon being sent.
typedef struct Seen {
    double draw;
    int refractions;
    int transmissions;
    float ior_in, ior_out;
    Color energy;
} Seen;
static Seen g_seen;

IRISFAN_EXPORT double IRISFAN_CALL mi_random(void) {
    return g_seen.draw;
}

IRISFAN_EXPORT const void* IRISFAN_CALL mi_phen_eval(const RenderState* state,
                                                     const void* parameter) {
    (void)state;
    return parameter;
}

IRISFAN_EXPORT HostBoolean IRISFAN_CALL mi_refraction_dir(Vector* direction,
                                                          const RenderState* state, float ior_in,
                                                          float ior_out) {
    (void)state;
    ++g_seen.refractions;
    g_seen.ior_in = ior_in;
    g_seen.ior_out = ior_out;
    *direction = (Vector){0.0f, 0.0f, 1.0f};
    return 1;
}

IRISFAN_EXPORT HostBoolean IRISFAN_CALL mi_photon_transmission_specular(const Color* energy,
                                                                        const RenderState* state,
                                                                        const Vector* direction) {
    (void)state;
    (void)direction;
    ++g_seen.transmissions;
    g_seen.energy = *energy;
    return 1;
}

typedef int(IRISFAN_CALL* SetModuleHandle)(void*);
typedef HostBoolean(IRISFAN_CALL* Photon)(Color*, RenderState*, irisfan_params*);

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: old-glibc-host LIBRARY\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "old-glibc-host: %s\n", dlerror());
        return 1;
    }
    SetModuleHandle set_module_handle;
    Photon irisfan_photon;
    // The one way ISO C leaves to turn dlsym's object pointer into a function's.
    void* address = dlsym(library, "miSetModuleHandle");
    memcpy(&set_module_handle, &address, sizeof address);
    address = dlsym(library, "irisfan");
    memcpy(&irisfan_photon, &address, sizeof address);
    if (set_module_handle == NULL || irisfan_photon == NULL) {
        fprintf(stderr, "old-glibc-host: %s lacks an export\n", argv[1]);
        return 1;
    }
    set_module_handle(dlopen(NULL, RTLD_NOW));

    // A photon entering the material from outside it, and one leaving it.
    ShaderDescriptor shader = {0}, other = {0};
    RenderState outside = {0}, entering = {0}, leaving = {0};
    outside.current_shader = &other;
    entering.current_shader = &shader;
    entering.ray_type = kRayTransmitFirst;
    entering.parent_state = &outside;
    leaving = entering;
    leaving.parent_state = &entering;

    irisfan_params params = {1.513f, 1.531f, 0.5f, 0.25f, 2.0f};
    const Color energies[] = {{1, 1, 1, 0}, {0.3f, 0.9f, 0.1f, 0}, {0.2f, 0.2f, 1.5f, 0}};
    int failures = 0;
    for (size_t e = 0; e < sizeof energies / sizeof energies[0]; ++e) {
        for (int k = 0; k < 40; ++k) {
            RenderState* state = k % 2 == 0 ? &entering : &leaving;
            memset(&g_seen, 0, sizeof g_seen);
            g_seen.draw = (k + 0.5) / 40.0;
            Color incoming = energies[e];
            irisfan_photon(&incoming, state, &params);
            printf("e=%08" PRIx32 ",%08" PRIx32 ",%08" PRIx32 " t=%.17g %c | ior %08" PRIx32
                   ",%08" PRIx32 " out %08" PRIx32 ",%08" PRIx32 ",%08" PRIx32 "\n",
                   bits_of(energies[e].r), bits_of(energies[e].g), bits_of(energies[e].b),
                   g_seen.draw, state == &entering ? 'E' : 'L', bits_of(g_seen.ior_in),
                   bits_of(g_seen.ior_out), bits_of(g_seen.energy.r), bits_of(g_seen.energy.g),
                   bits_of(g_seen.energy.b));
            if (g_seen.refractions != 1 || g_seen.transmissions != 1) {
                ++failures;
            }
        }
    }
    printf("C library %s\n", gnu_get_libc_version());
    if (failures > 0) {
        fprintf(stderr, "old-glibc-host: %d photons not refracted and sent on exactly once\n",
                failures);
        return 1;
    }
    return 0;
}
