// SPDX-License-Identifier: Apache-2.0
// old-glibc-host: a rendering host as small as one can be, built on the C
// library alone (no C++ runtime, no exceptions), so that it links against
// any glibc, an old one included (check_old_glibc.sh). It loads the plug-in
// by file name as a host does, hands over its own module, sends a fixed set of
// white and coloured photons through it, and prints one line a photon with
// the bits of what its host functions saw, then the C library's version.
// Exits 1 when the plug-in does not load or a photon is not refracted and
// sent on exactly once.
//
//   old-glibc-host LIBRARY
#include <dlfcn.h>
#include <gnu/libc-version.h>
#include <inttypes.h>
#include <stdio.h>
#include <string.h>

#include "irisfan/irisfan.h"

namespace {

uint32_t bits_of(float value) {
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

// What the host functions saw for the photon being sent.
struct Seen {
    double draw;
    int refractions;
    int transmissions;
    float ior_in, ior_out;
    Color energy;
};
Seen g_seen;

}  // namespace

extern "C" {
IRISFAN_EXPORT double IRISFAN_CALL mi_random() {
    return g_seen.draw;
}
IRISFAN_EXPORT const void* IRISFAN_CALL mi_phen_eval(const RenderState*, const void* parameter) {
    return parameter;
}
IRISFAN_EXPORT HostBoolean IRISFAN_CALL mi_refraction_dir(Vector* direction, const RenderState*,
                                                          float ior_in, float ior_out) {
    ++g_seen.refractions;
    g_seen.ior_in = ior_in;
    g_seen.ior_out = ior_out;
    *direction = Vector{0.0f, 0.0f, 1.0f};
    return 1;
}
IRISFAN_EXPORT HostBoolean IRISFAN_CALL mi_photon_transmission_specular(const Color* energy,
                                                                        const RenderState*,
                                                                        const Vector*) {
    ++g_seen.transmissions;
    g_seen.energy = *energy;
    return 1;
}
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: old-glibc-host LIBRARY\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        fprintf(stderr, "old-glibc-host: %s\n", dlerror());
        return 1;
    }
    using SetModuleHandle = int(IRISFAN_CALL*)(void*);
    using Photon = HostBoolean(IRISFAN_CALL*)(Color*, RenderState*, irisfan_params*);
    const auto set_module_handle =
        reinterpret_cast<SetModuleHandle>(dlsym(library, "miSetModuleHandle"));
    const auto irisfan = reinterpret_cast<Photon>(dlsym(library, "irisfan"));
    if (set_module_handle == nullptr || irisfan == nullptr) {
        fprintf(stderr, "old-glibc-host: %s lacks an export\n", argv[1]);
        return 1;
    }
    set_module_handle(dlopen(nullptr, RTLD_NOW));

    // A photon entering the material from outside it, and one leaving it.
    ShaderDescriptor shader{}, other{};
    RenderState outside{}, entering{}, leaving{};
    outside.current_shader = &other;
    entering.current_shader = &shader;
    entering.ray_type = kRayTransmitFirst;
    entering.parent_state = &outside;
    leaving = entering;
    leaving.parent_state = &entering;

    irisfan_params params = {1.513f, 1.531f, 0.5f, 0.25f, 2.0f};
    const Color energies[] = {{1, 1, 1, 0}, {0.3f, 0.9f, 0.1f, 0}, {0.2f, 0.2f, 1.5f, 0}};
    int failures = 0;
    for (const Color& energy : energies) {
        for (int k = 0; k < 40; ++k) {
            RenderState* state = k % 2 == 0 ? &entering : &leaving;
            g_seen = Seen{};
            g_seen.draw = (k + 0.5) / 40.0;
            Color incoming = energy;
            irisfan(&incoming, state, &params);
            printf("e=%08" PRIx32 ",%08" PRIx32 ",%08" PRIx32 " t=%.17g %c | ior %08" PRIx32
                   ",%08" PRIx32 " out %08" PRIx32 ",%08" PRIx32 ",%08" PRIx32 "\n",
                   bits_of(energy.r), bits_of(energy.g), bits_of(energy.b), g_seen.draw,
                   state == &entering ? 'E' : 'L', bits_of(g_seen.ior_in),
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
