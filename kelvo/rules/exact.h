// The exact number of the wage rules: a rational number, always in lowest terms with a
// positive denominator. It is held in two 64-bit words while they hold it (no heap: almost
// every amount, ratio and day count is small) and in GMP otherwise; a step that would leave
// 64 bits is done again in GMP inside the type, so every formula is written once, against it.
#pragma once

#include <cstdint>
#include <numeric>
#include <optional>
#include <ostream>

#include "kelvo/rules/checked.h"
#include "kelvo/types.h"

namespace kelvo::rules {

class Exact {
public:
    Exact() = default;  // 0
    Exact(std::int64_t n) {
        if (n == checked::MIN)
            assign(n, 1);  // held in GMP: its negation would not fit
        else
            num_ = n;
    }
    Exact(int n) : Exact(static_cast<std::int64_t>(n)) {}
    Exact(const Rational& q);  // need not be canonical
    // num / den; den must not be 0.
    static Exact ratio(std::int64_t num, std::int64_t den);
    // money::nearest_rational(x, max_denominator), in 64 bits where its steps fit.
    static Exact nearest(double x, std::int64_t max_denominator = 10000);

    // The 64-bit steps are inline (they are nearly every step); the rest is in GMP.
    friend Exact operator+(const Exact& a, const Exact& b) {
        Exact r;
        if (a.small() && b.small() && add_small(a.num_, a.den_, b.num_, b.den_, r.num_, r.den_)) return r;
        return unbounded_sum(a, b);
    }
    friend Exact operator-(const Exact& a, const Exact& b) {
        Exact r;  // -b.num_ cannot overflow: num_ is never MIN
        if (a.small() && b.small() && add_small(a.num_, a.den_, -b.num_, b.den_, r.num_, r.den_)) return r;
        return unbounded_sum(a, b.negated());
    }
    friend Exact operator*(const Exact& a, const Exact& b) {
        Exact r;
        if (a.small() && b.small() && mul_small(a.num_, a.den_, b.num_, b.den_, r.num_, r.den_)) return r;
        return unbounded_product(a, b);
    }
    // b must not be 0.
    friend Exact operator/(const Exact& a, const Exact& b) {
        Exact r;  // b's inverse in lowest terms: |den| / ±num
        if (a.small() && b.small() && b.num_ != 0 &&
            mul_small(a.num_, a.den_, b.num_ > 0 ? b.den_ : -b.den_, b.num_ > 0 ? b.num_ : -b.num_, r.num_, r.den_))
            return r;
        return a * b.inverse();
    }
    Exact& operator+=(const Exact& b) { return *this = *this + b; }

    // Both forms are canonical (small whenever the value fits), so equal values share a form.
    friend bool operator==(const Exact& a, const Exact& b) {
        if (a.small() && b.small()) return a.num_ == b.num_ && a.den_ == b.den_;
        return a.big_ && b.big_ && *a.big_ == *b.big_;
    }
    friend std::ostream& operator<<(std::ostream& os, const Exact& v);

    int sign() const {
        if (big_) return sgn(*big_);
        return num_ > 0 ? 1 : num_ < 0 ? -1 : 0;
    }
    Rational rational() const;
    // The nearest double (a tie goes to the even one).
    double to_double() const {
        // Both exact as doubles: their quotient is then rounded once, to the nearest (ties to even).
        constexpr std::int64_t exact = std::int64_t{1} << 53;
        if (small() && num_ >= -exact && num_ <= exact && den_ <= exact)
            return static_cast<double>(num_) / static_cast<double>(den_);
        return kelvo::to_double(rational());
    }

    // The roundings of the rules. Each gives a whole-won amount in 64 bits and refuses one
    // beyond that range with a ValidationError (never wraps).
    Won floor() const;
    Won trunc() const;  // toward zero
    // floor(x / 10) * 10: the office's truncation to 10 won.
    Won floor_to_10() const;
    // Truncated toward zero to a whole won, then down to a multiple of 10.
    Won trunc_to_10() const;
    // (x × k / m).trunc_to_10() for m > 0, without reducing the share first: a prorated line.
    Won share_trunc_to_10(std::int64_t k, std::int64_t m) const;
    // trunc(), or nothing where it lies beyond 64 bits (for showing a value of any size).
    std::optional<Won> trunc_if_fits() const;

private:
    // Sets num / den (den != 0) in lowest terms, in 64 bits if they hold it.
    void assign(std::int64_t num, std::int64_t den);
    void assign(Rational q);
    bool small() const { return !big_; }
    Exact negated() const;
    Exact inverse() const;  // of a value other than 0
    static Exact unbounded_sum(const Exact& a, const Exact& b);
    static Exact unbounded_product(const Exact& a, const Exact& b);

    // The reduced n1/d1 + n2/d2 (denominators positive, fractions reduced), as GMP adds them:
    // only the common factor of the denominators can cancel. False where a step leaves 64 bits.
    static bool add_small(std::int64_t n1, std::int64_t d1, std::int64_t n2, std::int64_t d2, std::int64_t& n,
                          std::int64_t& d) {
        if (d1 == 1 && d2 == 1) {
            d = 1;
            return checked::add(n1, n2, n) && n != checked::MIN;
        }
        // gcd(x, 1) = 1 without its divisions: amounts are whole numbers, most steps meet one.
        const std::int64_t g = d1 == 1 || d2 == 1 ? 1 : std::gcd(d1, d2);
        std::int64_t a = 0, b = 0, t = 0;
        if (!checked::mul(n1, d2 / g, a) || !checked::mul(n2, d1 / g, b) || !checked::add(a, b, t) ||
            t == checked::MIN)
            return false;
        const std::int64_t g2 = g == 1 ? 1 : std::gcd(t, g);
        n = t / g2;
        return checked::mul(d1 / g, d2 / g2, d);
    }

    // The reduced (n1/d1) × (n2/d2), cross-cancelled first so that the products stay small.
    static bool mul_small(std::int64_t n1, std::int64_t d1, std::int64_t n2, std::int64_t d2, std::int64_t& n,
                          std::int64_t& d) {
        const std::int64_t g1 = d2 == 1 ? 1 : std::gcd(n1, d2), g2 = d1 == 1 ? 1 : std::gcd(n2, d1);
        return checked::mul(n1 / g1, n2 / g2, n) && n != checked::MIN && checked::mul(d1 / g2, d2 / g1, d);
    }

    std::int64_t num_ = 0;  // never INT64_MIN, so that it can change sign
    std::int64_t den_ = 1;
    std::optional<Rational> big_;  // set only when the value does not fit num_ / den_
};

namespace detail {
// nearest() by its 64-bit steps alone; nothing where they do not hold it (tested against GMP).
std::optional<Exact> nearest_in_64_bits(double x, std::int64_t max_denominator);
}  // namespace detail

}  // namespace kelvo::rules
