#include "kelvo/text.h"

#include <cstdio>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace kelvo::text {

std::u32string decode(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const int32_t n = static_cast<int32_t>(utf8.size());
    int32_t i = 0;
    while (i < n) {
        UChar32 c;
        U8_NEXT(s, i, n, c);
        out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    }
    return out;
}

std::string encode(char32_t cp) {
    uint8_t buf[4];
    int32_t len = 0;
    UBool err = false;
    U8_APPEND(buf, len, 4, static_cast<UChar32>(cp), err);
    if (err) return "\xEF\xBF\xBD";
    return std::string(reinterpret_cast<const char*>(buf), static_cast<size_t>(len));
}

std::string encode(std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t c : cps) out += encode(c);
    return out;
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

bool is_whole_number(std::string_view s) {
    size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

std::string trim(std::string_view s) {
    std::u32string cps = decode(s);
    size_t b = 0, e = cps.size();
    while (b < e && u_isUWhiteSpace(static_cast<UChar32>(cps[b]))) ++b;
    while (e > b && u_isUWhiteSpace(static_cast<UChar32>(cps[e - 1]))) --e;
    return encode(std::u32string_view(cps).substr(b, e - b));
}

namespace {

// Printable as a text viewer shows it: not a control, format, surrogate, private-use,
// unassigned or separator character (the plain space excepted).
bool printable(char32_t c) {
    if (c == U' ') return true;
    switch (u_charType(static_cast<UChar32>(c))) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_SURROGATE:
        case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
        case U_SPACE_SEPARATOR:
            return false;
        default:
            return true;
    }
}

}  // namespace

std::string quoted(std::string_view s) {
    std::u32string cps = decode(s);
    bool has_single = cps.find(U'\'') != std::u32string::npos;
    bool has_double = cps.find(U'"') != std::u32string::npos;
    char32_t q = (has_single && !has_double) ? U'"' : U'\'';
    std::string out;
    out += static_cast<char>(q);
    char buf[16];
    for (char32_t c : cps) {
        if (c == q || c == U'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == U'\n') {
            out += "\\n";
        } else if (c == U'\r') {
            out += "\\r";
        } else if (c == U'\t') {
            out += "\\t";
        } else if (printable(c)) {
            out += encode(c);
        } else {
            if (c <= 0xFF)
                std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(c));
            else if (c <= 0xFFFF)
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
            else
                std::snprintf(buf, sizeof buf, "\\U%08x", static_cast<unsigned>(c));
            out += buf;
        }
    }
    out += static_cast<char>(q);
    return out;
}

}  // namespace kelvo::text
