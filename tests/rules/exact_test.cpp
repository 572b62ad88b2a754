#include "kelvo/rules/exact.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvo/rules/money.h"
#include "tests/rules/support.h"

namespace {

using namespace kelvo::rules;
using kelvo::Rational;
using kelvo::Won;
using rules_test::q;

constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();

Rational big(std::int64_t v) { return Rational(mpz_class(std::to_string(v))); }

// The 64-bit steps must give the GMP answer whenever they give one.
void expect_same_nearest(double x, std::int64_t max_den, int& fast_answers) {
    if (max_den > std::numeric_limits<long>::max()) return;  // GMP's reference counts in long (32 bits on Windows)
    const Rational exact = money::nearest_rational(x, static_cast<long>(max_den));
    EXPECT_EQ(Exact::nearest(x, max_den), Exact(exact)) << "x = " << x << " max " << max_den;
    const auto fast = detail::nearest_in_64_bits(x, max_den);
    if (!fast) return;
    ++fast_answers;
    ASSERT_EQ(fast->rational(), exact) << "x = " << x << " max " << max_den;
}

TEST(ExactNearest, AgreesWithTheUnboundedComputation) {
    int fast = 0;
    const double special[] = {0.0, -0.0, 8.0, 7.5, 6.3, 4.05, 3.13, 7.25, 1.0 / 3, 2.0 / 3, 16.0 / 3,
                              std::numbers::pi, std::numbers::sqrt2, std::numbers::e, 0.00005, 0.00004999,
                              1e-20, 1e20, 0x1p30, 0x1p30 - 1, 0x1p-8, 0x1p-9, 0x1p62, 0x1p63, 40.0, 0.1, -7.5, -6.3,
                              std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::infinity(), std::nan("")};
    for (double x : special)
        for (std::int64_t m : {std::int64_t{1}, std::int64_t{2}, std::int64_t{100}, std::int64_t{10000}, std::int64_t{1'000'000}, std::int64_t{1'000'000'000'000}}) expect_same_nearest(x, m, fast);
    std::mt19937_64 rnd(20261216);
    std::uniform_real_distribution<double> hours(0, 24);
    std::uniform_int_distribution<int> tenths(0, 2400);
    for (int i = 0; i < 20000; ++i) {
        expect_same_nearest(hours(rnd), 10000, fast);
        expect_same_nearest(tenths(rnd) / 100.0, 10000, fast);      // typed hours such as 7.35
        expect_same_nearest(tenths(rnd) / 100.0 * 5, 10000, fast);  // weekly hours
        expect_same_nearest(std::ldexp(hours(rnd), tenths(rnd) % 60 - 30), 10000, fast);
    }
    EXPECT_GT(fast, 70000);  // the 64-bit steps answer almost everything in the range of hours
}

// Values of every size: small, near the edges of 64 bits, and beyond them.
std::vector<Rational> sample_values() {
    std::vector<Rational> v = {Rational(0), Rational(1), Rational(-1), Rational(7, 2), Rational(-7, 2),
                               Rational(3, 5), Rational(2'144'500), q("9999/10000"), big(MAX), big(MIN),
                               big(MAX) / 3, big(MIN) / 7, Rational(1) / big(MAX), big(MAX - 1) / big(MAX),
                               big(MIN) / big(MAX), q("123456789012345678901234567890/7"),
                               q("-9223372036854775808/3"), q("9223372036854775808/9223372036854775807"),
                               q("9223372036854775812"), q("1000000000000000000000")};
    std::mt19937_64 rnd(31);
    for (int i = 0; i < 60; ++i) {
        const int bits = 2 + static_cast<int>(rnd() % 62);
        const auto num = static_cast<std::int64_t>(rnd() >> (64 - bits)) * (rnd() % 2 ? 1 : -1);
        const auto den = static_cast<std::int64_t>(rnd() >> (64 - 1 - static_cast<int>(rnd() % 62))) + 1;
        Rational r(big(num) / big(den));
        v.push_back(r);
    }
    for (Rational& r : v) r.canonicalize();  // a value read from text may not be
    return v;
}

// The result as an Exact equals the GMP result made an Exact: the same value in the same form.
TEST(ExactArithmetic, AgreesWithGmpOnValuesOfEverySize) {
    const auto values = sample_values();
    for (const Rational& a : values) {
        const Exact x(a);
        ASSERT_EQ(x.rational(), a);
        EXPECT_EQ(x.sign(), sgn(a));
        EXPECT_EQ(x.to_double(), kelvo::to_double(a)) << a;
        for (const Rational& b : values) {
            SCOPED_TRACE(a.get_str() + " and " + b.get_str());
            const Exact y(b);
            EXPECT_EQ(x == y, a == b);
            EXPECT_EQ(x + y, Exact(Rational(a + b)));
            EXPECT_EQ((x + y).rational(), a + b);
            EXPECT_EQ(x - y, Exact(Rational(a - b)));
            EXPECT_EQ(x * y, Exact(Rational(a * b)));
            EXPECT_EQ((x * y).rational(), a * b);
            if (b != 0) {
                EXPECT_EQ(x / y, Exact(Rational(a / b)));
            }
        }
    }
}

// Each rounding against its GMP formula: the same amount, or the same refusal beyond 64 bits.
TEST(ExactRoundings, AgreeWithGmpOrRefuseAlike) {
    const auto in_range = [](const mpz_class& z) { return z >= kelvo::big(MIN) && z <= kelvo::big(MAX); };
    const auto expect = [&](const mpz_class& want, auto&& got, const std::string& what) {
        if (in_range(want))
            EXPECT_EQ(kelvo::big(got()), want) << what;
        else
            EXPECT_THROW(got(), kelvo::ValidationError) << what;
    };
    for (const Rational& a : sample_values()) {
        SCOPED_TRACE(a.get_str());
        const Exact x(a);
        const mpz_class fl = money::floor(a), tr = money::trunc(a);
        mpz_class fl10, tr10;
        mpz_fdiv_q_ui(fl10.get_mpz_t(), fl.get_mpz_t(), 10);
        mpz_fdiv_q_ui(tr10.get_mpz_t(), tr.get_mpz_t(), 10);
        expect(fl, [&] { return x.floor(); }, "floor");
        expect(tr, [&] { return x.trunc(); }, "trunc");
        expect(fl10 * 10, [&] { return x.floor_to_10(); }, "floor_to_10");
        expect(tr10 * 10, [&] { return x.trunc_to_10(); }, "trunc_to_10");
        for (const std::int64_t k : {std::int64_t{0}, std::int64_t{25}, MAX, MIN + 1})
            for (const std::int64_t m : {std::int64_t{1}, std::int64_t{26}, MAX}) {
                const Rational share = a * big(k) / big(m);
                mpz_class share10;
                mpz_fdiv_q_ui(share10.get_mpz_t(), money::trunc(share).get_mpz_t(), 10);
                expect(share10 * 10, [&] { return x.share_trunc_to_10(k, m); }, "share " + std::to_string(k) + "/" + std::to_string(m));
            }
        const auto whole = x.trunc_if_fits();
        EXPECT_EQ(whole.has_value(), in_range(tr) && tr != kelvo::big(MIN));
        if (whole) {
            EXPECT_EQ(kelvo::big(*whole), tr);
        }
    }
}

TEST(ExactRoundings, FloorTo10TruncatesDownToTheTenWon) {
    struct Case {
        const char* x;
        Won expected;
    };
    const Case cases[] = {
        {"0", 0},
        {"99999/10000", 0},
        {"12340", 12340},
        {"12349", 12340},
        {"123459/10", 12340},   // 12,345.9
        {"1234567/100", 12340}, // 12,345.67
        {"3261119/1", 3261110},
        {"-1", -10},            // floor, not toward zero
        {"-10", -10},
        {"-11", -20},
        {"9223372036854775807", 9223372036854775800},
        {"-9223372036854775800", -9223372036854775800},
    };
    for (const auto& c : cases) EXPECT_EQ(Exact(q(c.x)).floor_to_10(), c.expected) << c.x;
    // floor(x / 10) fits, but times ten it does not.
    EXPECT_THROW(Exact(q("9223372036854775812")).floor_to_10(), kelvo::ValidationError);
    EXPECT_THROW(Exact(q("-9223372036854775808")).floor_to_10(), kelvo::ValidationError);
    EXPECT_THROW(Exact(MIN).floor_to_10(), kelvo::ValidationError);
    EXPECT_THROW(Exact(q("1000000000000000000000")).floor_to_10(), kelvo::ValidationError);
}

// A sum whose steps leave 64 bits still gives the whole where that fits.
TEST(ExactArithmetic, IntermediateStepsBeyond64BitsStayExact) {
    const Exact sum = Exact(MAX) + Exact(1) + Exact(-2);
    EXPECT_EQ(sum, Exact(MAX - 1));
    EXPECT_EQ(sum.trunc(), MAX - 1);
    EXPECT_THROW((Exact(MAX) + Exact(1)).trunc(), kelvo::ValidationError);
    EXPECT_EQ(Exact(MIN) + Exact(1), Exact(MIN + 1));
    EXPECT_EQ(Exact(0) - Exact(MIN), Exact(Rational(-big(MIN))));
    EXPECT_EQ(Exact::ratio(MIN, -1), Exact(Rational(-big(MIN))));
    EXPECT_EQ(Exact::ratio(6, -4), Exact(q("-3/2")));
    EXPECT_EQ(Exact::ratio(6, -4).rational().get_den(), 2);
    // 3 × (MAX / 3) / 2: the product leaves 64 bits, the quotient is exact.
    EXPECT_EQ(Exact::ratio(3, 5) * Exact(MAX) / Exact(2), Exact(Rational(big(MAX) * 3 / 10)));
}

}  // namespace
