#include "kelvo/rules/fraction64.h"

#include <cmath>
#include <limits>
#include <numeric>

namespace kelvo::rules::fraction64 {

namespace {

using i128 = Wide;

i128 abs128(i128 v) { return v < 0 ? -v : v; }

i128 gcd128(i128 a, i128 b) {
    a = abs128(a);
    b = abs128(b);
    while (b != 0) {  // Euclid: at most ~185 steps for 128-bit operands
        i128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

i128 floor_div(i128 n, i128 d) {  // d > 0
    i128 q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

bool fits64(i128 v) {
    return v >= std::numeric_limits<std::int64_t>::min() && v <= std::numeric_limits<std::int64_t>::max();
}

}  // namespace

std::optional<Fraction> nearest(double x, std::int64_t max_denominator) {
    if (!std::isfinite(x) || max_denominator < 1) return std::nullopt;
    if (x == 0) return Fraction{0, 1};
    // Negative values take the exact path: its floor steps are not the mirror of the positive ones.
    if (x < 0) return std::nullopt;
    const double ax = x;
    if (ax >= 0x1p30 || ax < 0x1p-8) return std::nullopt;
    // The exact binary value n0 / d0 with d0 a power of two: mantissa of 53 bits, scaled.
    int e = 0;
    const double f = std::frexp(ax, &e);  // ax = f * 2^e, f in [0.5, 1)
    std::int64_t n0 = static_cast<std::int64_t>(std::ldexp(f, 53));
    int shift = 53 - e;  // ax = n0 / 2^shift, shift in (23, 62)
    while (shift > 0 && (n0 & 1) == 0) {
        n0 >>= 1;
        --shift;
    }
    const std::int64_t d0 = std::int64_t{1} << shift;
    if (d0 <= max_denominator) return Fraction{n0, d0};

    // Continued fraction of n0 / d0 up to the last convergent with q <= max_denominator.
    std::int64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    std::int64_t n = n0, d = d0;
    for (int steps = 0; steps < 128; ++steps) {
        if (d == 0) return std::nullopt;  // cannot happen: d0 > max_denominator
        const std::int64_t a = n / d;
        const i128 q2 = q0 + static_cast<i128>(a) * q1;
        if (q2 > max_denominator) break;
        const i128 p2 = p0 + static_cast<i128>(a) * p1;
        if (!fits64(p2)) return std::nullopt;
        p0 = p1;
        q0 = q1;
        p1 = static_cast<std::int64_t>(p2);
        q1 = static_cast<std::int64_t>(q2);
        const std::int64_t r = n - a * d;
        n = d;
        d = r;
    }
    if (q1 == 0) return std::nullopt;
    const std::int64_t k = (max_denominator - q0) / q1;
    const i128 b1p = p0 + static_cast<i128>(k) * p1, b1q = q0 + static_cast<i128>(k) * q1;
    if (!fits64(b1p) || !fits64(b1q)) return std::nullopt;
    // |b - x| compared as |bp * d0 - n0 * bq| / (bq * d0), both sides times the other's bq.
    const i128 e1 = abs128(b1p * d0 - static_cast<i128>(n0) * b1q);
    const i128 e2 = abs128(static_cast<i128>(p1) * d0 - static_cast<i128>(n0) * q1);
    Fraction best;
    if (e2 * b1q <= e1 * q1) {
        best = {p1, q1};
    } else {
        const i128 g = gcd128(b1p, b1q);
        best = {static_cast<std::int64_t>(b1p / g), static_cast<std::int64_t>(b1q / g)};
    }
    return best;
}

Rational to_rational(Fraction f) {
    Rational r;
    money::assign(r, f);
    r.canonicalize();  // callers may pass a fraction not in lowest terms
    return r;
}

void Sum::add(std::int64_t num, std::int64_t den) {
    if (!exact_) return;
    i128 n = 0, d = 0;
    if (den == den_) {
        if (__builtin_add_overflow(num_, static_cast<i128>(num), &n)) {
            exact_ = false;
            return;
        }
        d = den_;
    } else {
        i128 a = 0, b = 0;
        if (__builtin_mul_overflow(num_, static_cast<i128>(den), &a) ||
            __builtin_mul_overflow(static_cast<i128>(num), den_, &b) || __builtin_add_overflow(a, b, &n) ||
            __builtin_mul_overflow(den_, static_cast<i128>(den), &d)) {
            exact_ = false;
            return;
        }
    }
    const i128 g = gcd128(n, d);
    num_ = g > 1 ? n / g : n;
    den_ = g > 1 ? d / g : d;
}

std::optional<Won> Sum::floor_to_10() const {
    if (!exact_) return std::nullopt;
    i128 den10 = 0;
    if (__builtin_mul_overflow(den_, static_cast<i128>(10), &den10)) return std::nullopt;
    const i128 v = floor_div(num_, den10) * 10;
    if (!fits64(v)) return std::nullopt;
    return static_cast<Won>(v);
}

}  // namespace kelvo::rules::fraction64
