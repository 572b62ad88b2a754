// Reading case-file JSON strictly: valid UTF-8, bounded nesting, and integers beyond
// 64 bits kept as their digits (a binary value) so that conversions refuse them.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <string>
#include <vector>

#include <unicode/utf8.h>

#include "kelvo/case/model.h"

namespace kelvo::cases::model {

namespace {

constexpr size_t MAX_DEPTH = 256;

bool valid_utf8(std::string_view s) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const int64_t n = static_cast<int64_t>(s.size());
    int64_t i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        // U8_NEXT works on 32-bit offsets: decode one character from a short window.
        int32_t j = 0;
        const int32_t len = static_cast<int32_t>(std::min<int64_t>(n - i, 4));
        UChar32 c;
        U8_NEXT(p + i, j, len, c);
        if (c < 0) return false;
        i += j;
    }
    return true;
}

// Where a byte position lies, as line and column (in characters).
std::string where(std::string_view text, std::size_t position) {
    size_t end = std::min(position, text.size());
    size_t line = 1, col = 1;
    for (size_t i = 0; i + 1 < end; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            col = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++col;
        }
    }
    return std::to_string(line) + "행 " + std::to_string(col) + "열";
}

[[noreturn]] void malformed(std::string_view text, std::size_t position) {
    throw ValidationError("저장파일의 JSON 형식이 올바르지 않습니다 (" + where(text, position) + ")");
}

bool integer_lexeme(std::string_view s) {
    for (char c : s)
        if (c == '.' || c == 'e' || c == 'E') return false;
    return true;
}

// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool json_number(std::string_view s) {
    size_t i = 0;
    auto digits = [&] {
        size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i > from;
    };
    if (i < s.size() && s[i] == '-') ++i;
    if (i < s.size() && s[i] == '0') {
        ++i;
    } else if (!digits()) {
        return false;
    }
    if (i < s.size() && s[i] == '.' && (++i, !digits())) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == s.size();
}

// Numbers too large for a double make the JSON reader stop. One pass over the text finds them
// and writes "0" in their place; the reader then sees every number in the same order, so the
// n-th number it reports is known to be huge or not. A huge integer keeps its digits, any
// other huge number becomes infinite.
struct Huge {
    size_t index;  // among all numbers of the text
    std::string lexeme;
};

struct Scan {
    std::string text;  // with huge numbers replaced (empty when there were none)
    std::vector<Huge> huge;
    size_t numbers = 0;
};

Scan scan_numbers(std::string_view text) {
    Scan scan;
    bool in_string = false;
    size_t copied = 0;  // text before this position is in scan.text already
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
            ++i;
            continue;
        }
        if (c == '"') {
            in_string = true;
            ++i;
            continue;
        }
        if (c != '-' && !(c >= '0' && c <= '9')) {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '.' ||
                                   text[j] == 'e' || text[j] == 'E' || text[j] == '+' || text[j] == '-'))
            ++j;
        const std::string token(text.substr(i, j - i));
        if (json_number(token) && !std::isfinite(std::strtod(token.c_str(), nullptr))) {
            scan.text.append(text.substr(copied, i - copied));
            scan.text += '0';
            copied = j;
            scan.huge.push_back({scan.numbers, token});
        }
        ++scan.numbers;
        i = j;
    }
    if (!scan.huge.empty()) scan.text.append(text.substr(copied));
    return scan;
}

class Builder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    Builder(std::string_view text, const std::vector<Huge>& huge) : text_(text), huge_(huge) {}
    Json root;
    size_t numbers = 0;  // numbers read so far

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(number_integer_t v) { return huge() || put(v); }
    bool number_unsigned(number_unsigned_t v) { return huge() || put(v); }
    bool number_float(number_float_t v, const string_t& lexeme) {
        if (huge()) return true;
        if (integer_lexeme(lexeme)) return put(digits(lexeme));
        return put(v);
    }
    bool string(string_t& v) { return put(std::move(v)); }
    bool binary(binary_t& v) { return put(Json::binary(v)); }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool key(string_t& k) {
        element_ = &(*stack_.back())[k];
        return true;
    }
    bool end_object() {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) {
        if (ex.id == 406) throw ValidationError("저장파일의 숫자가 너무 큽니다: " + token);
        malformed(text_, position);
    }

private:
    std::string_view text_;
    const std::vector<Huge>& huge_;
    size_t next_huge_ = 0;

    static Json digits(const std::string& lexeme) {
        return Json::binary(binary_t::container_type(lexeme.begin(), lexeme.end()));
    }
    // Puts the value found in the text when the number now read stands for a huge one.
    bool huge() {
        const size_t index = numbers++;
        if (next_huge_ == huge_.size() || huge_[next_huge_].index != index) return false;
        const std::string& lexeme = huge_[next_huge_++].lexeme;
        if (integer_lexeme(lexeme)) return put(digits(lexeme));
        return put(lexeme[0] == '-' ? -HUGE_VAL : HUGE_VAL);
    }
    std::vector<Json*> stack_;
    Json* element_ = nullptr;

    Json* place(Json&& v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        Json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        *element_ = std::move(v);
        return element_;
    }
    bool put(Json&& v) {
        place(std::move(v));
        return true;
    }
    bool open(Json&& container) {
        if (stack_.size() >= MAX_DEPTH) throw ValidationError("저장파일의 구조가 너무 깊습니다");
        stack_.push_back(place(std::move(container)));
        return true;
    }
};

}  // namespace

Json parse_case_json(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (!valid_utf8(text)) throw ValidationError("저장파일이 UTF-8 텍스트가 아닙니다");
    // The JSON reader takes a NUL byte for the end of the text; JSON allows none anywhere.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) malformed(text, nul + 1);
    const Scan scan = scan_numbers(text);
    const std::string_view source = scan.huge.empty() ? text : std::string_view(scan.text);
    Builder builder(source, scan.huge);
    Json::sax_parse(source, &builder);
    if (builder.numbers != scan.numbers) malformed(text, text.size());
    return std::move(builder.root);
}

}  // namespace kelvo::cases::model
