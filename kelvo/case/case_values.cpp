// Date and month texts, and the conversion of raw values to field kinds.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>

#include "kelvo/case/model.h"
#include "kelvo/rules/monthly.h"
#include "kelvo/text.h"

namespace kelvo::cases::model {

namespace {

// Steps shared by the date and month parsers: trim, unify separators, drop outer hyphens.
std::string unify(const std::string& trimmed) {
    // "2026. 3. 2." becomes "2026- 3- 2": the last dot turns into an outer hyphen and is cut off.
    // Inner blanks stay, so the callers trim each part after splitting. A text of separators alone
    // gives an empty string.
    std::string s = trimmed;
    for (char& c : s)
        if (c == '.' || c == '/') c = '-';
    size_t b = s.find_first_not_of('-');
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of('-');
    return s.substr(b, e - b + 1);
}

// Empty parts are kept and there is at least one part even for an empty string, so the callers can
// judge the form by the number of parts.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t pos = s.find(sep, start);
        parts.push_back(s.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos) break;
        start = pos + 1;
    }
    return parts;
}

// A whole-number text as a 64-bit value, or nothing when it does not fit.
std::optional<std::int64_t> to_int(const std::string& s) {
    // errno is cleared because strtoll sets it only on failure. The end pointer must reach the end
    // of the string, which refuses trailing characters that strtoll would otherwise ignore.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno == ERANGE || end != s.c_str() + s.size()) return std::nullopt;
    return static_cast<std::int64_t>(v);
}

std::optional<Date> make_date(std::optional<std::int64_t> y, std::optional<std::int64_t> m,
                              std::optional<std::int64_t> d) {
    // The ranges are checked on the 64-bit values before the casts narrow them, so a huge number
    // cannot wrap into a plausible year or day. ok() then refuses days the month lacks, such as
    // 2026-02-30.
    if (!y || !m || !d || *y < 1 || *y > 9999 || *m < 1 || *m > 12 || *d < 1 || *d > 31) return std::nullopt;
    Date date = ymd(static_cast<int>(*y), static_cast<unsigned>(*m), static_cast<unsigned>(*d));
    if (!date.ok()) return std::nullopt;
    return date;
}

const Json::binary_t* big_integer(const Json& raw) {
    // The pointer refers into raw and is valid only as long as raw is.
    return raw.is_binary() ? &raw.get_binary() : nullptr;
}

// The text form of a raw value: a text as itself, anything else as JSON writes it.
std::string text_form(const Json& raw) {
    if (raw.is_string()) return raw.get<std::string>();
    if (const auto* b = big_integer(raw)) return std::string(b->begin(), b->end());
    // JSON has no form for these values and dump() would write "null". The words let coerce()
    // recognise them and answer that the number must be finite.
    if (raw.is_number_float() && !std::isfinite(raw.get<double>()))
        return std::isnan(raw.get<double>()) ? "nan" : raw.get<double>() < 0 ? "-inf" : "inf";
    // The replace handler keeps invalid UTF-8 from throwing, so a message can still be built from
    // it.
    return raw.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// How a raw value appears inside a message: texts in their quoted form.
std::string shown(const Json& raw) {
    return raw.is_string() ? text::quoted(raw.get<std::string>()) : text_form(raw);
}

std::string ascii_lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool digits(const std::string& s, size_t& i) {
    size_t from = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i > from;
}

// Optional sign, digits with an optional fraction (or a fraction alone), optional exponent.
bool is_decimal(const std::string& s) {
    // Accepts "5.", ".5" and "-1.2e3"; refuses ".", "1e" and anything left over at the end.
    // coerce() runs this before strtod, which would also take hexadecimal forms and stop quietly
    // at trailing text.
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool whole = digits(s, i);
    bool fraction = false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        fraction = digits(s, i);
    }
    if (!whole && !fraction) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits(s, i)) return false;
    }
    return i == s.size();
}

bool is_non_finite_word(const std::string& s) {
    std::string w = ascii_lower(s);
    if (!w.empty() && (w[0] == '+' || w[0] == '-')) w.erase(0, 1);
    return w == "inf" || w == "infinity" || w == "nan";
}

std::string without_commas(std::string s) {
    // Lets amounts typed with thousands separators through: "1,234,567" becomes "1234567".
    s.erase(std::remove(s.begin(), s.end(), ','), s.end());
    return s;
}


}  // namespace

std::optional<Date> parse_date(std::string_view input) {
    // The form the window and the case file write (2026-03-02), read without the general steps;
    // anything else, an impossible date included, takes them (and their messages).
    const auto digit = [&](std::size_t i) { return input[i] >= '0' && input[i] <= '9'; };
    if (input.size() == 10 && input[4] == '-' && input[7] == '-' && digit(0) && digit(1) && digit(2) && digit(3) &&
        digit(5) && digit(6) && digit(8) && digit(9)) {
        const auto number = [&](std::size_t from, std::size_t n) {
            std::int64_t v = 0;
            for (std::size_t i = from; i < from + n; ++i) v = v * 10 + (input[i] - '0');
            return v;
        };
        if (auto d = make_date(number(0, 4), number(5, 2), number(8, 2))) return d;
    }
    const std::string trimmed = text::trim(input);
    if (trimmed.empty()) return std::nullopt;
    // This path takes forms such as "2026.3.2" or "2026/03/02". The text must give exactly three
    // parts, and each must be a whole number once trimmed.
    std::vector<std::string> parts = split(unify(trimmed), '-');
    bool ok = parts.size() == 3;
    for (auto& p : parts) {
        p = text::trim(p);
        ok = ok && text::is_whole_number(p);
    }
    if (!ok) throw ValidationError("날짜 형식이 올바르지 않습니다: " + text::quoted(trimmed) + " (예: 2026-03-02)");
    // A part too large for 64 bits makes to_int() return nothing, so it is reported as a date not
    // in the calendar rather than as a bad format.
    auto d = make_date(to_int(parts[0]), to_int(parts[1]), to_int(parts[2]));
    if (!d) throw ValidationError("달력에 없는 날짜입니다: " + text::quoted(trimmed));
    return d;
}

std::optional<Date> labeled_date(std::string_view input, std::string_view label) {
    try {
        // Blank input still returns nothing without an error; whether the date is required is the
        // caller's decision.
        return parse_date(input);
    } catch (const ValidationError& e) {
        throw ValidationError(std::string(label) + ": " + e.what());
    }
}

std::optional<Date> parse_month(std::string_view input) {
    const std::string trimmed = text::trim(input);
    if (trimmed.empty()) return std::nullopt;
    std::vector<std::string> parts = split(unify(trimmed), '-');
    // A month may also be written as its first day: "2026-03-01" is read as "2026-03", while
    // "2026-03-02" is refused. The result is always the first day of the month.
    if (parts.size() == 3 && parts[2] == "01") parts.pop_back();
    if (parts.size() == 2) {
        std::string y = text::trim(parts[0]), m = text::trim(parts[1]);
        // An impossible month such as "2026-13" makes no date and falls through to the same error
        // as a bad format.
        if (text::is_whole_number(y) && text::is_whole_number(m))
            if (auto d = make_date(to_int(y), to_int(m), 1)) return d;
    }
    throw ValidationError("월 형식이 올바르지 않습니다: " + text::quoted(trimmed) + " (예: 2026-03)");
}

std::optional<std::int64_t> lookup(const MonthMap& map, YearMonth month) {
    // A linear search that returns the first match, so the map needs unique months;
    // month_int_map() ensures that for the maps it builds.
    for (const auto& [key, value] : map)
        if (key == month) return value;
    return std::nullopt;
}

Amounts zero_amounts() {
    Amounts a;
    // Each allowance name gets an entry, so a reader finds a zero rather than a missing key.
    for (auto name : rules::monthly::ALLOWANCE_NAMES) a[std::string(name)] = 0;
    return a;
}

Json coerce(std::string_view name_view, Kind kind, const Json& raw) {
    const std::string name(name_view);
    switch (kind) {
        case Kind::BOOLEAN: {
            if (raw.is_boolean()) return raw;
            // Numbers count only when they are stored as integers, so 1 is true but 1.0 is
            // refused. A blank text is refused too, unlike for the numeric kinds, where it means
            // zero.
            if (raw.is_number_integer() || raw.is_string()) {
                std::string t = ascii_lower(text::trim(text_form(raw)));
                if (t == "1" || t == "true") return true;
                if (t == "0" || t == "false") return false;
            }
            throw ValidationError(name + ": 참/거짓 값이 올바르지 않습니다");
        }
        case Kind::REAL: {
            std::string t = without_commas(text::trim(text_form(raw)));
            if (t.empty()) return 0.0;
            if (is_non_finite_word(t)) throw ValidationError(name + ": 유한한 숫자를 입력하세요");
            if (!is_decimal(t))
                throw ValidationError(name + ": 숫자를 입력하세요 (" + shown(raw) + ")");
            double v = std::strtod(t.c_str(), nullptr);
            // A well-formed text can still exceed a double: "1e999" passes is_decimal() and
            // becomes infinite here.
            if (!std::isfinite(v)) throw ValidationError(name + ": 유한한 숫자를 입력하세요");
            return v;
        }
        case Kind::INTEGER: {
            std::string t = without_commas(text::trim(text_form(raw)));
            if (t.empty()) return std::int64_t{0};
            std::optional<std::int64_t> v;
            // Fractions are not rounded: 3.0 is written as "3.0", which to_int() could not consume
            // whole. Integers beyond 64 bits arrive as their digits and are refused by to_int(),
            // so the message can show them in full.
            if (text::is_whole_number(t)) v = to_int(t);
            if (!v) throw ValidationError(name + ": 정수를 입력하세요 (" + shown(raw) + ")");
            return *v;
        }
        case Kind::TEXT:
            // Without this test text_form() would turn null into the word "null".
            if (raw.is_null()) return "";
            return text::trim(text_form(raw));
    }
    return raw;
}

}  // namespace kelvo::cases::model
