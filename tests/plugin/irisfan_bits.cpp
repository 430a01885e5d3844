// SPDX-License-Identifier: Apache-2.0
// irisfan-bits: sends one fixed table of photons through the library given on
// the command line and prints, one line per photon, the bit patterns of what
// went in and of everything the host saw come out. The table is the same on
// every platform, so the outputs of two builds of the library can be compared
// line by line: they must be identical.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "standin/host_recorder.h"
#include "standin/host_seam.h"
#include "standin/shader_library.h"
#include "tests/support/float_bits.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A parameter block followed by its five connection words, so that each
// parameter can be connected and evaluated through the host.
struct Block {
    irisfan_params params;
    uint32_t words[5];
};

struct Setup {
    irisfan_params params;
    bool connected;  // every parameter connected; the host returns twice the slot
};

const Setup kSetups[] = {
    {{1.5f, 1.7f, 1.0f, 2.0f, 4.0f}, false},           {{0.0f, 1.0f, 0.0f, 0.0f, 0.0f}, false},
    {{1.3333f, 2.4172f, -0.75f, 3.5f, 0.001f}, false}, {{2.0f, 1.2f, 1e-3f, -1e3f, 7.5f}, true},
    {{1.0f, kInf, 1e-40f, 3.4e38f, -0.0f}, false},
};

// Spectrum positions: the borders of the pieces and their neighbours, values
// outside 0 to 1 and not finite, then a spread of doubles over [0, 1) with all
// 53 bits in use.
std::vector<double> draws() {
    std::vector<double> t = {0.0,
                             -0.0,
                             1.0,
                             2.0,
                             -0.5,
                             1e-300,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::nan("")};
    for (double border : {0.2, 0.4, 0.6, 0.8, 1.0}) {
        t.push_back(border);
        t.push_back(std::nextafter(border, 0.0));
        t.push_back(std::nextafter(border, 2.0));
        t.push_back(static_cast<double>(static_cast<float>(border)));
    }
    uint64_t state = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 1500; ++i) {
        // xorshift64: a fixed sequence, the same everywhere.
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        t.push_back(static_cast<double>(state >> 11) * 0x1p-53);
    }
    return t;
}

// Channel values for coloured photons.
const float kChannels[] = {0.0f,   -0.0f,  0.25f,   0.5f,   1.0f, 2.0f,  -1.0f,
                           1e-30f, 1e-40f, 3.4e38f, -1e37f, kInf, -kInf, kNaN};

struct Scene {
    ShaderDescriptor shader{};
    RenderState outside{};
    RenderState entry{};       // enters: its parent ran another shader
    RenderState exit_state{};  // leaves: its parent ran this one
};

// The library's white test: red against green and green against blue, each
// less or greater, so a NaN channel alone does not make a photon coloured.
bool is_white(const Color& e) {
    return !(e.r < e.g || e.r > e.g || e.g < e.b || e.g > e.b);
}

void print_photon(const char* kind, size_t setup, const Color& energy, double t, bool leaving) {
    std::printf("%s s%zu %c e=%08" PRIx32 ",%08" PRIx32 ",%08" PRIx32 " t=%016" PRIx64 " |", kind,
                setup, leaving ? 'L' : 'E', bits(energy.r), bits(energy.g), bits(energy.b),
                bits(t));
    for (const HostCall& call : host_recorder().calls) {
        switch (call.kind) {
            case HostFunction::random:
                std::printf(" R");
                break;
            case HostFunction::phen_eval:
                std::printf(" P");
                break;
            case HostFunction::refraction_dir:
                std::printf(" D%08" PRIx32 ",%08" PRIx32, bits(call.ior_in), bits(call.ior_out));
                break;
            case HostFunction::photon_transmission_specular:
                std::printf(" T%08" PRIx32 ",%08" PRIx32 ",%08" PRIx32 ",%08" PRIx32,
                            bits(call.energy_value.r), bits(call.energy_value.g),
                            bits(call.energy_value.b), bits(call.energy_value.a));
                break;
        }
    }
    std::printf("\n");
}

void send(const ShaderLibrary& library, size_t setup, Scene* scene, Color energy, double t,
          bool leaving) {
    Block block{kSetups[setup].params, {}};
    RenderState* state = leaving ? &scene->exit_state : &scene->entry;
    scene->shader.connection_offset = 0;
    reset_host_recorder();
    host_recorder().script.random_results = {t};
    if (kSetups[setup].connected) {
        scene->shader.connection_offset = offsetof(Block, words);
        const float* slots = &block.params.ior_red;
        for (int i = 0; i < 5; ++i) {
            block.words[i] = 1;
            host_recorder().script.phen_eval_values[slots + i] = 2.0f * slots[i];
        }
    }
    Color incoming = energy;
    library.irisfan(&incoming, state, &block.params);
    print_photon(is_white(energy) ? "white" : "colour", setup, energy, t, leaving);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : IRISFAN_LIBRARY_PATH;
    ShaderLibrary library;
    std::string error;
    if (!load_shader_library(path.c_str(), &library, &error)) {
        std::fprintf(stderr, "irisfan-bits: %s\n", error.c_str());
        return 1;
    }
    library.set_module_handle(standin_self_module());

    Scene scene;
    ShaderDescriptor other{};
    scene.outside.current_shader = &other;
    scene.entry = scene.outside;
    scene.entry.current_shader = &scene.shader;
    scene.entry.ray_type = 13;
    scene.entry.parent_state = &scene.outside;
    scene.exit_state = scene.entry;
    scene.exit_state.parent_state = &scene.entry;

    const std::vector<double> t = draws();
    const Color whites[] = {{1, 1, 1, 0}, {3.7f, 3.7f, 3.7f, 0}, {-2, -2, -2, 0}};
    size_t photons = 0;
    for (size_t setup = 0; setup < sizeof kSetups / sizeof kSetups[0]; ++setup) {
        for (const Color& white : whites) {
            for (double draw : t) {
                send(library, setup, &scene, white, draw, photons % 2 == 1);
                ++photons;
            }
        }
        for (float r : kChannels) {
            for (float g : kChannels) {
                for (float b : kChannels) {
                    send(library, setup, &scene, {r, g, b, 0}, 0.5, photons % 2 == 1);
                    ++photons;
                }
            }
        }
    }
    std::printf("%zu photons\n", photons);
    unload_shader_library(&library);
    return 0;
}
