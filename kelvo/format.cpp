#include "kelvo/format.h"

#include <cmath>
#include <cstdio>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "kelvo/text.h"

namespace kelvo::format {

namespace {

std::string group_digits(std::string digits) {
    bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    if (negative && out != "0") out = "-" + out;
    return out;
}

}  // namespace

std::string won(Won value) { return group_digits(std::to_string(value)); }

std::string won(const Rational& value) {
    mpz_class whole;
    mpz_tdiv_q(whole.get_mpz_t(), value.get_num_mpz_t(), value.get_den_mpz_t());
    return group_digits(whole.get_str());
}

std::string won(double value) {
    if (!std::isfinite(value)) return "0";
    return won(Rational(std::trunc(value)));
}

std::size_t width(std::string_view s) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const int32_t n = static_cast<int32_t>(s.size());
    std::size_t w = 0;
    for (int32_t i = 0; i < n;) {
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
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", value);
    return buf;
}

std::string short_number(const Rational& value) { return short_number(to_double(value)); }

}  // namespace kelvo::format
