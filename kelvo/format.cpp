#include "kelvo/format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "kelvo/text.h"

namespace kelvo::format {

namespace {

// A comma before every group of three digits, counted from the right.
char* group_digits(char* out, std::string_view digits) {
    const size_t n = digits.size();
    const size_t head = n % 3 == 0 ? 3 : n % 3;
    std::memcpy(out, digits.data(), head);
    out += head;
    for (size_t i = head; i < n; i += 3) {
        *out++ = ',';
        std::memcpy(out, digits.data() + i, 3);
        out += 3;
    }
    return out;
}

}  // namespace

// ",000" to ",999": each group of three digits after the first, with its comma.
constexpr auto DIGIT_GROUPS = [] {
    std::array<std::array<char, 4>, 1000> groups{};
    for (unsigned i = 0; i < groups.size(); ++i)
        groups[i] = {',', static_cast<char>('0' + i / 100), static_cast<char>('0' + i / 10 % 10), static_cast<char>('0' + i % 10)};
    return groups;
}();

char* write_won(char* out, Won value) {
    // The magnitude as unsigned: the most negative value has no positive counterpart.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    unsigned groups[7];  // from the last; at most six after the first for 20 digits
    std::size_t n = 0;
    for (; magnitude >= 1000; magnitude /= 1000) groups[n++] = static_cast<unsigned>(magnitude % 1000);
    if (value < 0) *out++ = '-';
    out = std::to_chars(out, out + 3, static_cast<unsigned>(magnitude)).ptr;
    while (n > 0) {
        std::memcpy(out, DIGIT_GROUPS[groups[--n]].data(), 4);
        out += 4;
    }
    return out;
}

std::string won(Won value) {
    char buf[WON_CHARS];
    return std::string(buf, write_won(buf, value));
}

std::optional<Won> whole_won(const Rational& value) {
    const mpz_srcptr num = value.get_num_mpz_t(), den = value.get_den_mpz_t();
    // Within a long (the usual case) the machine's division truncates toward zero as well.
    if (mpz_fits_slong_p(num) && mpz_fits_slong_p(den)) return static_cast<Won>(mpz_get_si(num) / mpz_get_si(den));
    mpz_class whole;
    mpz_tdiv_q(whole.get_mpz_t(), num, den);
    if (!mpz_fits_slong_p(whole.get_mpz_t())) return std::nullopt;
    return static_cast<Won>(mpz_get_si(whole.get_mpz_t()));
}

std::string won(const Rational& value) {
    if (const auto whole = whole_won(value)) return won(*whole);
    mpz_class whole;
    mpz_tdiv_q(whole.get_mpz_t(), value.get_num_mpz_t(), value.get_den_mpz_t());
    const std::string digits = whole.get_str();
    const bool negative = digits[0] == '-';  // never "-0": a zero quotient has no sign
    std::string out(digits.size() + digits.size() / 3 + 1, '\0');
    char* p = out.data();
    if (negative) *p++ = '-';
    out.resize(static_cast<size_t>(group_digits(p, std::string_view(digits).substr(negative ? 1 : 0)) - out.data()));
    return out;
}

std::string won(double value) {
    if (!std::isfinite(value)) return "0";
    const double whole = std::trunc(value);
    if (whole >= -0x1p63 && whole < 0x1p63) return won(static_cast<Won>(whole));
    return won(Rational(whole));
}

std::size_t width(std::string_view s) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const int32_t n = static_cast<int32_t>(s.size());
    std::size_t w = 0;
    for (int32_t i = 0; i < n;) {
        if (p[i] < 0x80) {
            ++w;
            ++i;
            continue;
        }
        // Hangul syllables (U+AC00–U+D7A3, most of the rest of these texts) are all Wide:
        // three bytes from EA B0 80 to ED 9E A3.
        if (const unsigned lead = p[i]; lead - 0xEAu <= 3u && i + 2 < n) {
            const unsigned b1 = p[i + 1] ^ 0x80u, b2 = p[i + 2] ^ 0x80u;
            const unsigned c = ((lead & 0x0Fu) << 12) | (b1 << 6) | b2;
            if ((b1 | b2) < 0x40u && c - 0xAC00u <= 0xD7A3u - 0xAC00u) {
                w += 2;
                i += 3;
                continue;
            }
        }
        UChar32 c;
        U8_NEXT(p, i, n, c);
        // ASCII is narrow; an ill-formed sequence counts as U+FFFD, which is narrow too.
        if (c < 0x80) {
            ++w;
            continue;
        }
        const auto ea = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
        w += (ea == U_EA_WIDE || ea == U_EA_FULLWIDTH) ? 2 : 1;
    }
    return w;
}

std::string pad(std::string_view s, std::size_t cells, Align align) {
    const std::size_t w = width(s);
    if (w >= cells) return std::string(s);
    std::string out;
    out.reserve(s.size() + cells - w);
    if (align == Align::LEFT) out.append(s).append(cells - w, ' ');
    else out.append(cells - w, ' ').append(s);
    return out;
}

std::string short_number(double value) {
    // As printf's "%.6g", but with a decimal point whatever the locale. Whole numbers of up to
    // six digits (most hours and days) come out as they are, "-0" aside.
    char buf[64];
    if (std::fabs(value) < 1e6 && value == std::trunc(value) && !(value == 0 && std::signbit(value)))
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, static_cast<long>(value)).ptr);
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6).ptr);
}

std::string short_number(const Rational& value) {
    const mpz_srcptr num = value.get_num_mpz_t(), den = value.get_den_mpz_t();
    // Both exact as doubles: their quotient is then rounded once, to the nearest (ties to even),
    // as to_double() would round it.
    constexpr long long exact = 1LL << 53;
    if (mpz_fits_slong_p(num) && mpz_fits_slong_p(den)) {
        const long n = mpz_get_si(num), d = mpz_get_si(den);
        if (n >= -exact && n <= exact && d <= exact)
            return short_number(static_cast<double>(n) / static_cast<double>(d));
    }
    return short_number(to_double(value));
}

}  // namespace kelvo::format
