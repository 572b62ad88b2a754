#include "kelvo/rules/exact.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "kelvo/rules/checked.h"
#include "kelvo/rules/money.h"

namespace kelvo::rules {

namespace {

using checked::MAX;
using checked::MIN;

// z where it lies in (MIN, MAX] (also where long is narrower than 64 bits).
bool small_int(const mpz_class& z, std::int64_t& out) {
    const mpz_srcptr p = z.get_mpz_t();
    if (mpz_size(p) == 0) {
        out = 0;
        return true;
    }
    if (mpz_size(p) > 1 || sizeof(mp_limb_t) < sizeof(std::int64_t)) return false;
    const mp_limb_t limb = mpz_getlimbn(p, 0);
    if (limb > static_cast<mp_limb_t>(MAX)) return false;
    const auto v = static_cast<std::int64_t>(limb);
    out = mpz_sgn(p) < 0 ? -v : v;
    return true;
}

struct Fraction {
    std::int64_t num, den;
};

// The best approximation of n0 / d0 (> 0, reduced, d0 > max_den) among the last convergent
// with a denominator of at most max_den and the semiconvergent below max_den after it.
// Along the continued fraction, n and d are the errors |q·n0 − p·d0| of p0/q0 and p1/q1.
std::optional<Fraction> best_approximation(std::int64_t n0, std::int64_t d0, std::int64_t max_den) {
    std::int64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    std::int64_t n = n0, d = d0;
    while (true) {
        if (d == 0) return std::nullopt;  // cannot happen: d0 > max_den
        const std::int64_t a = n / d;
        std::int64_t aq = 0, q2 = 0, ap = 0, p2 = 0;
        // All positive: a step beyond 64 bits is beyond max_den as well.
        if (!checked::mul(a, q1, aq) || !checked::add(q0, aq, q2) || q2 > max_den) break;
        if (!checked::mul(a, p1, ap) || !checked::add(p0, ap, p2)) return std::nullopt;
        p0 = std::exchange(p1, p2);
        q0 = std::exchange(q1, q2);
        n = std::exchange(d, n - a * d);
    }
    if (q1 == 0) return std::nullopt;
    const std::int64_t k = (max_den - q0) / q1;
    std::int64_t kp = 0, kq = 0, kd = 0, b1p = 0, b1q = 0, e1 = 0;
    if (!checked::mul(k, p1, kp) || !checked::add(p0, kp, b1p) || !checked::mul(k, q1, kq) ||
        !checked::add(q0, kq, b1q) || !checked::mul(k, d, kd) || !checked::sub(n, kd, e1))
        return std::nullopt;
    // |p1/q1 − x| ≤ |b1 − x|  ⇔  d / q1 ≤ e1 / b1q; a tie goes to the convergent.
    std::int64_t left = 0, right = 0;
    if (!checked::mul(d, b1q, left) || !checked::mul(e1, q1, right)) return std::nullopt;
    if (left <= right) return Fraction{p1, q1};
    return Fraction{b1p, b1q};
}

// nearest() where x ≥ 0 and every step fits in 64 bits.
std::optional<Fraction> nearest_small(double x, std::int64_t max_den) {
    if (!std::isfinite(x) || max_den < 1 || x < 0) return std::nullopt;
    if (x == 0) return Fraction{0, 1};
    // The exact binary value n0 / 2^shift, read from the IEEE 754 fields.
    static_assert(std::numeric_limits<double>::is_iec559);
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const auto biased = static_cast<int>(bits >> 52);  // the sign bit is 0
    const auto fraction = static_cast<std::int64_t>(bits & ((std::uint64_t{1} << 52) - 1));
    std::int64_t n0 = biased == 0 ? fraction : fraction | (std::int64_t{1} << 52);
    int shift = biased == 0 ? 1074 : 1075 - biased;
    if (shift > 0) {  // drop the trailing zero bits (n0 > 0)
        const int zeros = std::min(std::countr_zero(static_cast<std::uint64_t>(n0)), shift);
        n0 >>= zeros;
        shift -= zeros;
    }
    if (shift <= 0) {  // a whole number
        if (-shift >= 63 || n0 > (MAX >> -shift)) return std::nullopt;
        return Fraction{n0 << -shift, 1};
    }
    if (shift > 62) return std::nullopt;
    const std::int64_t d0 = std::int64_t{1} << shift;
    if (d0 <= max_den) return Fraction{n0, d0};
    return best_approximation(n0, d0, max_den);
}

}  // namespace

Exact::Exact(const Rational& q) { assign(q); }

Exact Exact::ratio(std::int64_t num, std::int64_t den) {
    if (den == 0) throw std::domain_error("Exact::ratio: zero denominator");
    Exact r;
    r.assign(num, den);
    return r;
}

Exact Exact::nearest(double x, std::int64_t max_denominator) {
    // Whole numbers (hours are mostly whole) are their own nearest fraction.
    if (x >= 0 && x < 0x1p62 && max_denominator >= 1) {
        const auto whole = static_cast<std::int64_t>(x);
        if (static_cast<double>(whole) == x) return Exact(whole);
    }
    if (const auto f = nearest_small(x, max_denominator)) return ratio(f->num, f->den);
    // GMP counts in long, which has 32 bits on Windows: a larger bound is taken as LONG_MAX there.
    const auto bound = std::min<std::int64_t>(max_denominator, std::numeric_limits<long>::max());
    return Exact(money::nearest_rational(x, static_cast<long>(bound)));
}

std::optional<Exact> detail::nearest_in_64_bits(double x, std::int64_t max_denominator) {
    if (const auto f = nearest_small(x, max_denominator)) return Exact::ratio(f->num, f->den);
    return std::nullopt;
}

void Exact::assign(std::int64_t num, std::int64_t den) {
    if (num == MIN || den == MIN) return assign(Rational(big(num), big(den)));
    if (den < 0) num = -num, den = -den;
    const std::int64_t g = den == 1 ? 1 : std::gcd(num, den);
    num_ = num / g;
    den_ = den / g;
    big_.reset();
}

void Exact::assign(Rational q) {
    q.canonicalize();
    std::int64_t n = 0, d = 0;
    if (small_int(q.get_num(), n) && small_int(q.get_den(), d)) {
        num_ = n;
        den_ = d;
        big_.reset();
    } else {
        big_ = std::move(q);
    }
}

Exact Exact::unbounded_sum(const Exact& a, const Exact& b) { return Exact(a.rational() + b.rational()); }

Exact Exact::unbounded_product(const Exact& a, const Exact& b) { return Exact(a.rational() * b.rational()); }

Exact Exact::negated() const {
    if (big_) return Exact(Rational(-*big_));
    Exact r;  // still in lowest terms; num_ is never MIN
    r.num_ = -num_;
    r.den_ = den_;
    return r;
}

Exact Exact::inverse() const {
    if (sign() == 0) throw std::domain_error("Exact: division by zero");
    if (big_) return Exact(Rational(1 / *big_));
    Exact r;  // still in lowest terms
    r.num_ = num_ > 0 ? den_ : -den_;
    r.den_ = num_ > 0 ? num_ : -num_;
    return r;
}

std::ostream& operator<<(std::ostream& os, const Exact& v) { return os << v.rational(); }

Rational Exact::rational() const {
    if (big_) return *big_;
    if constexpr (sizeof(long) == sizeof(std::int64_t)) {
        Rational r;
        mpq_set_si(r.get_mpq_t(), static_cast<long>(num_), static_cast<unsigned long>(den_));
        return r;
    } else {
        return Rational(big(num_), big(den_));
    }
}

Won Exact::floor() const {
    if (!big_) return checked::floor_div(num_, den_);
    return money::to_int64(money::floor(*big_));
}

Won Exact::trunc() const {
    if (!big_) return num_ / den_;
    return money::to_int64(money::trunc(*big_));
}

Won Exact::floor_to_10() const {
    // floor(x / 10) = floor(floor(x) / 10).
    if (!big_)
        if (const auto won = checked::floor_to_10(checked::floor_div(num_, den_))) return *won;
    mpz_class tens;
    mpz_fdiv_q_ui(tens.get_mpz_t(), money::floor(rational()).get_mpz_t(), 10);
    return money::to_int64(tens * 10);
}

Won Exact::trunc_to_10() const {
    if (!big_)
        if (const auto won = checked::floor_to_10(num_ / den_)) return *won;
    mpz_class tens;
    mpz_fdiv_q_ui(tens.get_mpz_t(), money::trunc(rational()).get_mpz_t(), 10);
    return money::to_int64(tens * 10);
}

Won Exact::share_trunc_to_10(std::int64_t k, std::int64_t m) const {
    std::int64_t n = 0, d = 0;
    if (!big_ && m > 0 && checked::mul(num_, k, n) && checked::mul(den_, m, d))
        if (const auto won = checked::floor_to_10(n / d)) return *won;  // / truncates toward zero
    return (*this * Exact(k) / Exact(m)).trunc_to_10();
}

std::optional<Won> Exact::trunc_if_fits() const {
    if (!big_) return num_ / den_;
    std::int64_t whole = 0;
    if (small_int(money::trunc(*big_), whole)) return whole;
    return std::nullopt;
}

}  // namespace kelvo::rules
