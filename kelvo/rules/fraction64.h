// Exact fractions in machine integers: the fast path of the rules' exact arithmetic.
// Every function answers exactly as its GMP counterpart would, or says it cannot
// (std::nullopt) and the caller takes the GMP path.
#pragma once

#include <cstdint>
#include <optional>

#include "kelvo/rules/money.h"
#include "kelvo/types.h"

namespace kelvo::rules::fraction64 {

// 128-bit intermediate products (GCC and Clang on 64-bit targets, MinGW included).
__extension__ typedef __int128 Wide;

// num / den in lowest terms, den > 0.
using Fraction = money::Fraction64;

// money::nearest_rational(x, max_denominator) when its answer and the exact binary value of x
// fit in 64 bits (0 and every x in [2^-8, 2^30); negative values take the exact path).
std::optional<Fraction> nearest(double x, std::int64_t max_denominator = 10000);

Rational to_rational(Fraction f);

// An exact running sum of fractions in 128 bits; once a step would overflow, it says so.
class Sum {
public:
    void add(std::int64_t num, std::int64_t den = 1);
    void add(Fraction f) { add(f.num, f.den); }
    bool exact() const { return exact_; }
    // floor(sum / 10) * 10, when exact and within 64 bits.
    std::optional<Won> floor_to_10() const;

private:
    Wide num_ = 0;
    Wide den_ = 1;
    bool exact_ = true;
};

}  // namespace kelvo::rules::fraction64
