// Reading case-file JSON strictly: valid UTF-8, bounded nesting, and integers beyond
// 64 bits kept as their digits (a binary value) so that conversions refuse them.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include <unicode/utf8.h>

#include "kelvo/app/model.h"

namespace kelvo::app::model {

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

// Numbers too large for a double make the JSON reader stop. Such a token is rewritten into a
// tagged string before parsing and turned back into a number-like value while building:
// an integer keeps its digits, any other number becomes infinite. The tags carry a number
// that no text of the file starts with (checked by counting), so no text is taken for one.
struct Tags {
    std::string big, inf;  // as read, with the control character itself
    explicit Tags(std::uint64_t nonce)
        : big("\x01kelvo-big-" + std::to_string(nonce) + ":"), inf("\x01kelvo-inf-" + std::to_string(nonce) + ":") {}
    static std::string written(const std::string& tag) { return "\\u0001" + tag.substr(1); }
};

bool integer_lexeme(std::string_view s) {
    for (char c : s)
        if (c == '.' || c == 'e' || c == 'E') return false;
    return true;
}

// The text with every huge number tagged, and how many there were (none: the text is not copied).
std::pair<std::string, size_t> tag_huge_numbers(std::string_view text, const Tags& tags) {
    std::string out;
    bool in_string = false;
    size_t changed = 0;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (in_string) {
            out += c;
            if (c == '\\' && i + 1 < text.size()) {
                out += text[++i];
            } else if (c == '"') {
                in_string = false;
            }
            ++i;
            continue;
        }
        if (c == '"') {
            in_string = true;
            out += c;
            ++i;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            size_t j = i + 1;
            while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '.' ||
                                       text[j] == 'e' || text[j] == 'E' || text[j] == '+' || text[j] == '-'))
                ++j;
            std::string token(text.substr(i, j - i));
            double v = std::strtod(token.c_str(), nullptr);
            if (!std::isfinite(v)) {
                out += '"';
                out += Tags::written(integer_lexeme(token) ? tags.big : tags.inf);
                out += token;
                out += '"';
                ++changed;
            } else {
                out += token;
            }
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    if (changed == 0) out.clear();
    return {std::move(out), changed};
}

class Builder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    Builder(std::string_view text, const Tags* tags) : text_(text), tags_(tags) {}
    Json root;
    size_t tagged = 0;  // strings read as tagged numbers

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(number_integer_t v) { return put(v); }
    bool number_unsigned(number_unsigned_t v) { return put(v); }
    bool number_float(number_float_t v, const string_t& lexeme) {
        if (integer_lexeme(lexeme)) return put(Json::binary(binary_t::container_type(lexeme.begin(), lexeme.end())));
        return put(v);
    }
    bool string(string_t& v) {
        if (tags_ && v.rfind(tags_->big, 0) == 0) {
            ++tagged;
            std::string digits = v.substr(tags_->big.size());
            return put(Json::binary(binary_t::container_type(digits.begin(), digits.end())));
        }
        if (tags_ && v.rfind(tags_->inf, 0) == 0) {
            ++tagged;
            const bool negative = v.size() > tags_->inf.size() && v[tags_->inf.size()] == '-';
            return put(negative ? -HUGE_VAL : HUGE_VAL);
        }
        return put(std::move(v));
    }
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
        throw ValidationError("저장파일의 JSON 형식이 올바르지 않습니다 (" + where(position) + ")");
    }

private:
    std::string_view text_;
    const Tags* tags_;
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
    // Line and column (in characters) of a byte position.
    std::string where(std::size_t position) const {
        size_t end = std::min(position, text_.size());
        size_t line = 1, col = 1;
        for (size_t i = 0; i + 1 < end; ++i) {
            unsigned char c = static_cast<unsigned char>(text_[i]);
            if (c == '\n') {
                ++line;
                col = 1;
            } else if ((c & 0xC0) != 0x80) {
                ++col;
            }
        }
        return std::to_string(line) + "행 " + std::to_string(col) + "열";
    }
};

}  // namespace

Json parse_case_json(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (!valid_utf8(text)) throw ValidationError("저장파일이 UTF-8 텍스트가 아닙니다");
    std::random_device seed;
    for (std::uint64_t nonce = (std::uint64_t{seed()} << 32) | seed();; ++nonce) {
        const Tags tags(nonce);
        const auto [tagged, count] = tag_huge_numbers(text, tags);
        const std::string_view source = count == 0 ? text : std::string_view(tagged);
        Builder builder(source, count == 0 ? nullptr : &tags);
        Json::sax_parse(source, &builder);
        if (builder.tagged == count) return std::move(builder.root);
        // A text of the file starts with this tag: take another.
    }
}

}  // namespace kelvo::app::model
