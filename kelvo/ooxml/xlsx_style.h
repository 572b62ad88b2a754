// Cell styles of the calculation workbook as plain values, shared by the workbook writers.
#pragma once

#include <compare>
#include <cstdint>

namespace kelvo::ooxml::xlsx_writer {

inline constexpr std::uint32_t NO_COLOR = 0xFFFFFFFFu;

enum class HAlign : std::uint8_t { GENERAL, LEFT, CENTER };
enum class VAlign : std::uint8_t { BOTTOM, TOP, CENTER };
enum class Line : std::uint8_t { NONE, THIN, MEDIUM, DOUBLE };

struct Border {
    Line top = Line::NONE;
    Line bottom = Line::NONE;
    Line left = Line::NONE;
    Line right = Line::NONE;
    auto operator<=>(const Border&) const = default;
};

// Every cell of the workbook carries the one font face, so the face is not a field.
struct Style {
    double size = 11;
    bool bold = false;
    std::uint32_t color = NO_COLOR;  // font colour RGB
    std::uint32_t fill = NO_COLOR;   // solid fill RGB
    HAlign halign = HAlign::GENERAL;
    VAlign valign = VAlign::BOTTOM;
    bool wrap = false;
    Border border;
    bool money = false;  // "#,##0"
    auto operator<=>(const Style&) const = default;
};

}  // namespace kelvo::ooxml::xlsx_writer
