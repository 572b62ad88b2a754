// The plain-text report of a calculation, laid out for a fixed-width font.
#pragma once

#include <string>
#include <string_view>

#include "kelvo/app/model.h"
#include "kelvo/calc.h"
#include "kelvo/types.h"

namespace kelvo::app::presenter {

enum class Align { LEFT, RIGHT };

// Truncated toward zero, with a comma every three digits: 2,144,500.
std::string won(Won value);
std::string won(const Rational& value);
std::string won(double value);

// Display cells: 2 for East Asian Wide and Fullwidth characters, 1 otherwise.
std::size_t width(std::string_view text);
// Padded with spaces to `cells`; a wider text comes back unchanged.
std::string pad(std::string_view text, std::size_t cells, Align align = Align::LEFT);
// At most six significant digits, trailing zeros removed: 40, 22.5, 0.333333.
std::string short_number(double value);
std::string short_number(const Rational& value);

std::string render_result(const model::CaseData& c, const calc::CaseResult& result);

// The text of the week-number lookup: which dates each week number of the daily-rate
// part stands for. Without weeks, the sentence that says there are none.
std::string week_numbers_text(const calc::CaseResult& result);
inline constexpr std::string_view NO_WEEKS_TEXT = "이 계약에는 일급제 구간이 없어 변경할 주휴 주차가 없습니다.";

}  // namespace kelvo::app::presenter
