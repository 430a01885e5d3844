// SPDX-License-Identifier: Apache-2.0
#include "tests/oracle/side_by_side.h"

#include <cinttypes>
#include <cmath>
#include <cstring>

#include "standin/printf_string.h"
#include "tests/support/float_bits.h"

namespace {

// Names the records a library hands the host: host memory by its address,
// the library's own by the order it first handed each over.
class RecordNames {
  public:
    // Make one of these for each run: the numbers of the library's own records start over with
    // each object. The photon and the energy record are held by reference and by address, so both
    // must outlive it.
    explicit RecordNames(const HostPhoton& photon, const Color* energy)
        : photon_(photon), energy_(energy) {}

    // A record met again gets the number it already has, so the calls must be named in the order
    // they were made. Records handed over as A, B, A come out as 1, 2, 1 wherever they lie in
    // memory, and that is what makes two runs comparable.
    RecordAddress name(const void* record) {
        // The energy record is each run's own, so its address differs.
        if (record == energy_) {
            return {RecordAddress::host_energy, 0};
        }
        const uintptr_t at = reinterpret_cast<uintptr_t>(record);
        // Null is filed as host address 0: it matches a null from the other run and never uses up
        // a number of the library's own.
        if (record == nullptr || in_host_memory(at)) {
            return {RecordAddress::host_memory, at};
        }
        for (size_t i = 0; i < own_.size(); ++i) {
            if (own_[i] == record) {
                return {RecordAddress::library, i + 1};
            }
        }
        own_.push_back(record);
        return {RecordAddress::library, own_.size()};
    }

  private:
    bool in_host_memory(uintptr_t at) const {
        for (const HostSpan& span : photon_.readable) {
            const uintptr_t begin = reinterpret_cast<uintptr_t>(span.at);
            // The first test keeps the unsigned subtraction from wrapping, and subtracting avoids
            // forming an end address that could overflow. With begin 0x1000 and size 16, 0x100f is
            // inside and 0x1010 is not; an empty span holds nothing.
            if (at >= begin && at - begin < span.size) {
                return true;
            }
        }
        return false;
    }

    const HostPhoton& photon_;
    const Color* energy_;
    std::vector<const void*> own_;
};

// The spans are joined end to end with no marks between them, so two copies can only be compared
// when taken from the same list of spans.
std::vector<unsigned char> copy_of(const std::vector<HostSpan>& spans) {
    std::vector<unsigned char> bytes;
    for (const HostSpan& span : spans) {
        const auto* at = static_cast<const unsigned char*>(span.at);
        bytes.insert(bytes.end(), at, at + span.size);
    }
    return bytes;
}

std::string hex(uint64_t value) {
    return printf_string("%" PRIx64, value);
}

std::string address(const RecordAddress& a) {
    switch (a.owner) {
        case RecordAddress::host_energy:
            return "the host's energy record";
        case RecordAddress::host_memory:
            return "host address " + hex(a.value);
        case RecordAddress::library:
            break;
    }
    return "the library's record " + std::to_string(a.value);
}

// The owner counts as well as the value: the library's record 1 is not host address 1.
bool same(const RecordAddress& a, const RecordAddress& b) {
    return a.owner == b.owner && a.value == b.value;
}

// Collects the first difference between two runs, in words; the words are
// only put together once a difference is found.
class Differences {
  public:
    // Comparisons made before the first at_call are reported under their plain names, later ones
    // with the call's index, from 0, and its function.
    explicit Differences(NanPayloads nan_payloads) : nan_payloads_(nan_payloads) {}

    // The call whose fields are compared next, or none.
    void at_call(size_t index, HostFunction kind) {
        call_ = index;
        kind_ = kind;
        in_call_ = true;
    }

    void value(const char* what, uint64_t library, uint64_t oracle) {
        // Once something is found, later comparisons change nothing, so callers can compare field
        // after field without stopping, and the order they do it in decides what is reported.
        if (found.empty() && library != oracle) {
            found = name(what) + ": " + hex(library) + " from the library, " + hex(oracle) +
                    " from the oracle";
        }
    }
    // A float the library works out: its bits, or NaN on both sides when
    // payloads are not compared.
    void result(const char* what, float library, float oracle) {
        // A NaN on one side only still goes on to the comparison of bits and is reported. So is 0
        // against -0, whose bits are 0 and 80000000.
        if (nan_payloads_ == NanPayloads::any && std::isnan(library) && std::isnan(oracle)) {
            return;
        }
        value(what, bits(library), bits(oracle));
    }

    void record(const char* what, const RecordAddress& library, const RecordAddress& oracle) {
        if (found.empty() && !same(library, oracle)) {
            found = name(what) + ": " + address(library) + " from the library, " + address(oracle) +
                    " from the oracle";
        }
    }
    void text(const char* what, const std::string& library, const std::string& oracle) {
        if (found.empty() && library != oracle) {
            found = name(what) + ": \"" + library + "\" from the library, \"" + oracle +
                    "\" from the oracle";
        }
    }

    std::string found;

  private:
    std::string name(const char* what) const {
        if (!in_call_) {
            return what;
        }
        return "call " + std::to_string(call_) + " (" + host_function_name(kind_) + ") " + what;
    }

    NanPayloads nan_payloads_;
    size_t call_ = 0;
    HostFunction kind_ = HostFunction::random;
    bool in_call_ = false;
};

uint64_t pointer(const void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

// Both calls must be of the same kind, as only the first one's kind picks the fields;
// first_difference checks this beforehand.
void compare_call(const SeenCall& a, const SeenCall& b, Differences* d) {
    d->value("state", pointer(a.call.state), pointer(b.call.state));
    switch (a.call.kind) {
        case HostFunction::random:
            // This number is the host's, not worked out by the library, so its bits must match
            // even when NaN payloads are not compared.
            d->value("result", bits(a.call.random_result), bits(b.call.random_result));
            break;
        case HostFunction::phen_eval:
            // Each run has the script's values in a copy of its own, so the
            // addresses differ; what they hold must not.
            d->value("parameter", pointer(a.call.parameter), pointer(b.call.parameter));
            // Compared as 0 or 1. When neither run got an address, the evaluated bits below are 0
            // on both sides and agree.
            d->value("gave an address", a.call.phen_eval_result != nullptr,
                     b.call.phen_eval_result != nullptr);
            d->value("evaluated value", a.evaluated_bits, b.evaluated_bits);
            break;
        case HostFunction::refraction_dir:
            d->record("direction record", a.direction, b.direction);
            d->result("ior_in", a.call.ior_in, b.call.ior_in);
            d->result("ior_out", a.call.ior_out, b.call.ior_out);
            break;
        case HostFunction::photon_transmission_specular: {
            d->record("energy record", a.energy, b.energy);
            const Color& x = a.call.energy_value;
            const Color& y = b.call.energy_value;
            d->result("red", x.r, y.r);
            d->result("green", x.g, y.g);
            d->result("blue", x.b, y.b);
            // The shader's rules do no arithmetic on this value or on the direction, so neither is
            // given the allowance for NaNs.
            d->value("fourth value", bits(x.a), bits(y.a));
            d->record("direction record", a.sent_direction, b.sent_direction);
            const Vector& u = a.call.direction_value;
            const Vector& v = b.call.direction_value;
            d->value("direction x", bits(u.x), bits(v.x));
            d->value("direction y", bits(u.y), bits(v.y));
            d->value("direction z", bits(u.z), bits(v.z));
            break;
        }
    }
}

// The photon through `library`, host memory checked against `memory_before`.
PhotonRun run(const ShaderLibrary& library, const HostPhoton& photon,
              const std::vector<unsigned char>& memory_before) {
    HostRecorder& recorder = host_recorder();
    // The recorder outlives the run, so calls left from an earlier one would be counted as this
    // one's, and the script has to start afresh.
    recorder.calls.clear();
    recorder.script = photon.script;

    // The library gets a copy, so a write to it shows up against the photon's record and cannot
    // reach the next run.
    Color energy = photon.energy;
    PhotonRun run;
    run.result = library.irisfan(&energy, const_cast<RenderState*>(photon.state), photon.params);
    // Comparing bytes, not floats, leaves an untouched NaN equal to itself and catches a 0 turned
    // into -0.
    run.energy_kept = std::memcmp(&energy, &photon.energy, sizeof energy) == 0;
    run.memory_kept = copy_of(photon.readable) == memory_before;

    RecordNames names(photon, &energy);
    run.calls.reserve(recorder.calls.size());
    for (const HostCall& call : recorder.calls) {
        SeenCall seen = {call, {}, {}, {}, 0};
        if (call.kind == HostFunction::phen_eval && call.phen_eval_result != nullptr) {
            // The value is taken now, while this run's script is still in place; the next run
            // replaces it, and the address alone would no longer lead to these bits.
            std::memcpy(&seen.evaluated_bits, call.phen_eval_result, sizeof seen.evaluated_bits);
        } else if (call.kind == HostFunction::refraction_dir) {
            seen.direction = names.name(call.direction);
        } else if (call.kind == HostFunction::photon_transmission_specular) {
            // The energy is named before the direction, in both runs alike, or the numbers would
            // not match. For a white photon in the oracle, the refraction call has made the
            // direction record 1, so here the energy becomes record 2 and the direction is 1
            // again.
            seen.energy = names.name(call.energy);
            seen.sent_direction = names.name(call.sent_direction);
        }
        run.calls.push_back(seen);
    }
    return run;
}

}  // namespace

// The copy is taken just before the call, so memory_kept speaks of this run alone. The diagnostics
// stay empty for the caller to fill in.
PhotonRun run_photon(const ShaderLibrary& library, const HostPhoton& photon) {
    return run(library, photon, copy_of(photon.readable));
}

std::string first_difference(const PhotonRun& library, const PhotonRun& oracle,
                             NanPayloads nan_payloads) {
    // Host memory is only read, by either: writing the same bytes is no excuse.
    if (!library.energy_kept || !library.memory_kept) {
        return "the library wrote host memory";
    }
    if (!oracle.energy_kept || !oracle.memory_kept) {
        return "the oracle wrote host memory";
    }
    Differences d(nan_payloads);
    d.value("result", static_cast<uint32_t>(library.result), static_cast<uint32_t>(oracle.result));
    d.text("standard error", library.diagnostics, oracle.diagnostics);
    // Calls are compared up to the shorter list, and the counts only afterwards: with 5 calls
    // against 7, a difference in call 3 is reported rather than the missing two.
    const size_t common = std::min(library.calls.size(), oracle.calls.size());
    for (size_t i = 0; i < common && d.found.empty(); ++i) {
        const SeenCall& a = library.calls[i];
        const SeenCall& b = oracle.calls[i];
        // This comes before compare_call, which would otherwise compare fields that belong to
        // another function.
        if (a.call.kind != b.call.kind) {
            return "call " + std::to_string(i) + ": " + host_function_name(a.call.kind) +
                   " from the library, " + host_function_name(b.call.kind) + " from the oracle";
        }
        d.at_call(i, a.call.kind);
        compare_call(a, b, &d);
    }
    if (d.found.empty() && library.calls.size() != oracle.calls.size()) {
        return std::to_string(library.calls.size()) + " host calls from the library, " +
               std::to_string(oracle.calls.size()) + " from the oracle";
    }
    return d.found;
}

std::string compare_photon(const ShaderLibrary& library, const ShaderLibrary& oracle,
                           const HostPhoton& photon, NanPayloads nan_payloads) {
    // One copy serves both runs, and memory is not put back between them. If the library writes to
    // it, the oracle's run finds it changed too; first_difference looks at the library's flags
    // first and so blames the right one.
    const std::vector<unsigned char> memory_before = copy_of(photon.readable);
    const PhotonRun a = run(library, photon, memory_before);
    const PhotonRun b = run(oracle, photon, memory_before);
    return first_difference(a, b, nan_payloads);
}
