// The text of a report as it is written: one string, appended into line by line.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "kelvo/format.h"

namespace kelvo::cases::report {

// The string is kept longer than the part written so far, so that an append is a bounds
// check and a copy (a report is written in some thousand small pieces). It grows by short
// stretches within the capacity reserved at first, each cheap to clear.
class ReportText {
public:
    explicit ReportText(std::size_t expected_size) { text_.reserve(expected_size); }

    void add(std::string_view s) {
        std::memcpy(room(s.size()), s.data(), s.size());
        used_ += s.size();
    }
    void add(char c) { add(std::string_view(&c, 1)); }
    void line(std::string_view s) {
        add(s);
        end_line();
    }
    void end_line() { add('\n'); }
    void spaces(std::size_t n) {
        // Short runs (all of a report's) as one fixed-size copy, whose tail the next append overwrites.
        static constexpr char SPACES[] = "                                                                ";
        constexpr std::size_t SHORT = sizeof SPACES - 1;
        if (n <= SHORT) std::memcpy(room(SHORT), SPACES, SHORT);
        else std::memset(room(n), ' ', n);
        used_ += n;
    }
    template <class Integer>
    void number(Integer v) {
        char* p = room(NUMBER_CHARS);
        used_ = static_cast<std::size_t>(std::to_chars(p, p + NUMBER_CHARS, v).ptr - text_.data());
    }
    // Right-aligned in `n` characters; a longer number comes out whole.
    template <class Integer>
    void number(Integer v, std::size_t n) {
        char buf[NUMBER_CHARS];
        right(std::string_view(buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf)), n);
    }
    // The whole won of an exact amount (format::won).
    void won(const Rational& v, std::size_t n) {
        if (const auto whole = format::whole_won(v)) won(*whole, n);
        else right(format::won(v), n);
    }
    void won(Won v) {
        char* p = room(format::WON_CHARS);
        used_ = static_cast<std::size_t>(format::write_won(p, v) - text_.data());
    }
    // Right-aligned in `n` characters, as in a column of amounts.
    void won(Won v, std::size_t n) {
        char buf[format::WON_CHARS];
        right(std::string_view(buf, static_cast<std::size_t>(format::write_won(buf, v) - buf)), n);
    }
    // Right-aligned by bytes: for ASCII texts, whose bytes are their display cells.
    void right(std::string_view s, std::size_t n) {
        if (s.size() < n) spaces(n - s.size());
        add(s);
    }
    // Padded to `cells` display cells (format::pad).
    void padded(std::string_view s, std::size_t cells) { padded(s, format::width(s), cells); }
    // The same for a text whose display cells are known.
    void padded(std::string_view s, std::size_t s_cells, std::size_t cells) {
        add(s);
        if (s_cells < cells) spaces(cells - s_cells);
    }

    // The text, without the line break after its last line.
    std::string finish() && {
        text_.resize(used_ > 0 && text_[used_ - 1] == '\n' ? used_ - 1 : used_);
        return std::move(text_);
    }

private:
    static constexpr std::size_t NUMBER_CHARS = 24;

    char* room(std::size_t n) {
        if (text_.size() - used_ < n) grow(n);
        return text_.data() + used_;
    }
    void grow(std::size_t n);

    std::string text_;
    std::size_t used_ = 0;
};

}  // namespace kelvo::cases::report
