// The pieces of the colour ramp and of the energy factor as table rows, and the
// branch-free choice of the row for a spectrum position t.
//
// Every formula of a piece is a difference a - b whose operands are each either
// a variable or a constant, followed by the piece's own further operations. A
// row says which operand is which with bit masks, (v & is_variable) | constant,
// so that choosing an operand keeps every bit of it, signs of zero and NaNs
// included, and a zero weight is a masked +0. The arithmetic is the formula's.
#pragma once

#include <emmintrin.h>

#include <array>
#include <cstdint>

// Which thresholds t reaches: bit 0 for 0.2, bit 1 for 0.4, bit 2 for 0.6, bit 3
// for 0.8. Only 0, 1, 3, 7 and 15 occur; a NaN t reaches none, since
// `threshold <= t` is false for it, as `t >= threshold` is.
inline unsigned spectrum_piece(double t) {
    const __m128d both = _mm_set1_pd(t);
    const unsigned low =
        static_cast<unsigned>(_mm_movemask_pd(_mm_cmple_pd(_mm_set_pd(0.4, 0.2), both)));
    const unsigned high =
        static_cast<unsigned>(_mm_movemask_pd(_mm_cmple_pd(_mm_set_pd(0.8, 0.6), both)));
    return low | high << 2;
}

namespace spectrum_rows {

constexpr uint64_t kAllBits = ~uint64_t{0};

inline __m128d load(const uint64_t (&bits)[2]) {
    return _mm_castsi128_pd(_mm_load_si128(reinterpret_cast<const __m128i*>(bits)));
}

inline __m128d load(const double (&values)[2]) {
    return _mm_load_pd(values);
}

// One operand: the variable, or a constant.
struct Operand {
    bool variable;
    double constant;
};
constexpr Operand kVariable = {true, 0.0};
constexpr Operand constant(double value) {
    return {false, value};
}

// A weight: a - b, or a +0 that no operation produces.
struct Weight {
    Operand a;
    Operand b;
    bool kept;
};
constexpr Weight difference(Operand a, Operand b) {
    return {a, b, true};
}
constexpr Weight kZero = {constant(0.0), constant(0.0), false};

}  // namespace spectrum_rows

// Two weights side by side in the lanes of an SSE2 register, each a - b.
struct alignas(16) WeightPair {
    uint64_t a_is_variable[2];
    double a_constant[2];
    uint64_t b_is_variable[2];
    double b_constant[2];
    uint64_t kept[2];

    // Both weights at once, from the variable s in both lanes.
    __m128d weights(__m128d s) const {
        using spectrum_rows::load;
        const __m128d a = _mm_or_pd(_mm_and_pd(s, load(a_is_variable)), load(a_constant));
        const __m128d b = _mm_or_pd(_mm_and_pd(s, load(b_is_variable)), load(b_constant));
        return _mm_and_pd(_mm_sub_pd(a, b), load(kept));
    }
};

// A piece of the ramp: red and green in one pair, blue in the low lane of another.
struct RampPiece {
    WeightPair red_green;
    WeightPair blue;
};

// A piece of the factor: (a - b) x boost x scale + 1, with the variable t x
// t_scale. Scaling by 1 is exact, so every piece has this one shape.
struct alignas(16) BoostPiece {
    uint64_t is_variable[2];  // lanes a, b
    double constant[2];
    double t_scale;
    double scale;
    unsigned boost;  // 0 yellow, 1 cyan, 2 magenta

    double difference(double v) const {
        using spectrum_rows::load;
        const __m128d ab = _mm_or_pd(_mm_and_pd(_mm_set1_pd(v), load(is_variable)), load(constant));
        return _mm_cvtsd_f64(ab) - _mm_cvtsd_f64(_mm_unpackhi_pd(ab, ab));
    }
};

namespace spectrum_rows {

constexpr uint64_t mask(bool set) {
    return set ? kAllBits : 0;
}

constexpr WeightPair pair(Weight low_lane, Weight high_lane) {
    return {{mask(low_lane.a.variable), mask(high_lane.a.variable)},
            {low_lane.a.constant, high_lane.a.constant},
            {mask(low_lane.b.variable), mask(high_lane.b.variable)},
            {low_lane.b.constant, high_lane.b.constant},
            {mask(low_lane.kept), mask(high_lane.kept)}};
}

constexpr RampPiece ramp(Weight red, Weight green, Weight blue) {
    return {pair(red, green), pair(blue, kZero)};
}

constexpr BoostPiece boost(Operand a, Operand b, double t_scale, double scale, unsigned which) {
    return {{mask(a.variable), mask(b.variable)}, {a.constant, b.constant}, t_scale, scale, which};
}

// The variable of the weights is s = 2.5 t.
constexpr RampPiece kRedToGreen = ramp(difference(constant(1.0), kVariable),  // 1 - s
                                       difference(kVariable, constant(0.0)),  // s - 0 is s
                                       kZero);
constexpr RampPiece kGreenToBlue = ramp(kZero, difference(constant(2.0), kVariable),  // 2 - s
                                        difference(kVariable, constant(1.0)));        // s - 1
constexpr RampPiece kFromBlue = ramp(difference(kVariable, constant(2.0)),            // s - 2
                                     kZero,                                           //
                                     difference(constant(3.0), kVariable));           // 3 - s

// The variable of the lowest piece is t itself (t - 0 is t), of the others 5t.
constexpr unsigned kYellow = 0, kCyan = 1, kMagenta = 2;
constexpr BoostPiece kBelowYellow = boost(kVariable, constant(0.0), 1.0, 5.0, kYellow);
constexpr BoostPiece kYellowToGreen = boost(constant(2.0), kVariable, 5.0, 1.0, kYellow);
constexpr BoostPiece kGreenToCyan = boost(kVariable, constant(2.0), 5.0, 1.0, kCyan);
constexpr BoostPiece kCyanToBlue = boost(constant(4.0), kVariable, 5.0, 1.0, kCyan);
constexpr BoostPiece kBlueToMagenta = boost(kVariable, constant(4.0), 5.0, 1.0, kMagenta);

// A row for every value of spectrum_piece; the highest threshold reached decides.
constexpr std::array<RampPiece, 16> ramp_rows() {
    std::array<RampPiece, 16> rows{};
    for (unsigned bits = 0; bits < 16; ++bits) {
        rows[bits] = (bits & 8) ? kFromBlue : (bits & 2) ? kGreenToBlue : kRedToGreen;
    }
    return rows;
}

constexpr std::array<BoostPiece, 16> boost_rows() {
    std::array<BoostPiece, 16> rows{};
    for (unsigned bits = 0; bits < 16; ++bits) {
        rows[bits] = (bits & 8)   ? kBlueToMagenta
                     : (bits & 4) ? kCyanToBlue
                     : (bits & 2) ? kGreenToCyan
                     : (bits & 1) ? kYellowToGreen
                                  : kBelowYellow;
    }
    return rows;
}

}  // namespace spectrum_rows

inline constexpr std::array<RampPiece, 16> kRampPieces = spectrum_rows::ramp_rows();
inline constexpr std::array<BoostPiece, 16> kBoostPieces = spectrum_rows::boost_rows();
