#include "kelvo/format.h"

#include <cmath>
#include <cstdio>

#include <unicode/uchar.h>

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
    std::size_t w = 0;
    for (char32_t c : text::decode(s)) {
        auto ea = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
        w += (ea == U_EA_WIDE || ea == U_EA_FULLWIDTH) ? 2 : 1;
    }
    return w;
}

std::string pad(std::string_view s, std::size_t cells, Align align) {
    std::size_t w = width(s);
    if (w >= cells) return std::string(s);
    std::string spaces(cells - w, ' ');
    return align == Align::LEFT ? std::string(s) + spaces : spaces + std::string(s);
}

std::string short_number(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", value);
    return buf;
}

std::string short_number(const Rational& value) { return short_number(to_double(value)); }

}  // namespace kelvo::format
