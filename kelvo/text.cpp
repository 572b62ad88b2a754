/*
 * Converts between UTF-8 and code points with ICU, and builds trimming, blank tests and message
 * quoting on that. Ill-formed input is not an error: decode puts U+FFFD in its place, and trim and
 * quoted inherit this repair. trim tries the cheapest route first, plain ASCII, then a scan of the
 * bytes, and only then a full decode and encode. is_blank shares its white space test so that the
 * two agree.
 */
#include "kelvo/text.h"

#include <algorithm>
#include <cstdio>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace kelvo::text {

std::u32string decode(std::string_view utf8) {
    std::u32string out;
    // Each code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const int32_t n = static_cast<int32_t>(utf8.size());
    int32_t i = 0;
    while (i < n) {
        UChar32 c;
        // U8_NEXT moves i past what it read and sets c negative for an ill-formed sequence.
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
    // A surrogate or a value above U+10FFFF has no UTF-8 form; these bytes are U+FFFD.
    if (err) return "\xEF\xBF\xBD";
    return std::string(reinterpret_cast<const char*>(buf), static_cast<size_t>(len));
}

std::string encode(std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t c : cps) {
        uint8_t buf[4];
        int32_t len = 0;
        UBool err = false;
        U8_APPEND(buf, len, 4, static_cast<UChar32>(c), err);
        if (err) out += "\xEF\xBF\xBD";
        else out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(len));
    }
    return out;
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        // The separator goes before every part but the first, so empty parts still get theirs.
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

bool is_whole_number(std::string_view s) {
    size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    // Rejects both empty text and a lone sign.
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

namespace {

// Unicode puts no white space above U+3000: Hangul and Han are answered without a lookup.
bool is_white_space(UChar32 c) {
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
    return c <= 0x3000 && u_isUWhiteSpace(c);
}

}  // namespace

std::string trim(std::string_view s) {
    // Plain ASCII (times, dates, numbers) needs no decoding.
    if (std::all_of(s.begin(), s.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
        size_t first = 0, last = s.size();
        while (first < last && is_white_space(static_cast<unsigned char>(s[first]))) ++first;
        while (last > first && is_white_space(static_cast<unsigned char>(s[last - 1]))) --last;
        return std::string(s.substr(first, last - first));
    }
    // Well-formed text (nearly always) is cut where it stands; anything else is decoded,
    // which repairs it.
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const int32_t n = static_cast<int32_t>(s.size());
    // Byte offsets of the kept text: b is the start of the first character that is not white
    // space, e the end of the last. b stays -1 when there is none.
    int32_t b = -1, e = 0;
    bool well_formed = true;
    for (int32_t i = 0; i < n && well_formed;) {
        const int32_t at = i;
        UChar32 c;
        U8_NEXT(p, i, n, c);
        if (c < 0) well_formed = false;
        else if (!is_white_space(c)) {
            if (b < 0) b = at;
            e = i;
        }
    }
    if (well_formed) return b < 0 ? std::string() : std::string(s.substr(static_cast<size_t>(b), static_cast<size_t>(e - b)));
    // U+FFFD is not white space, so a damaged sequence at either end is kept as a replacement
    // character.
    std::u32string cps = decode(s);
    size_t first = 0, last = cps.size();
    while (first < last && u_isUWhiteSpace(static_cast<UChar32>(cps[first]))) ++first;
    while (last > first && u_isUWhiteSpace(static_cast<UChar32>(cps[last - 1]))) --last;
    return encode(std::u32string_view(cps).substr(first, last - first));
}

bool is_blank(std::string_view s) {
    // Malformed text is not blank: trim repairs it into replacement characters.
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const int32_t n = static_cast<int32_t>(s.size());
    for (int32_t i = 0; i < n;) {
        UChar32 c;
        U8_NEXT(p, i, n, c);
        // The negative test must come first, since is_white_space expects a real code point.
        if (c < 0 || !is_white_space(c)) return false;
    }
    return true;
}

namespace {

// Printable as a text viewer shows it: not a control, format, surrogate, private-use,
// unassigned or separator character (the plain space excepted).
bool printable(char32_t c) {
    // The plain space belongs to U_SPACE_SEPARATOR, so it has to be let through before the switch
    // rejects that category.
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
    // Text holding both kinds of quote falls back to single quotes, and its single quotes are then
    // escaped.
    char32_t q = (has_single && !has_double) ? U'"' : U'\'';
    std::string out;
    out += static_cast<char>(q);
    char buf[16];
    for (char32_t c : cps) {
        // Only the chosen quote is escaped: it's becomes "it's" with no backslash.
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
