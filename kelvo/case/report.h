// The plain-text report of a calculation, laid out for a fixed-width font.
#pragma once

#include <string>
#include <string_view>

#include "kelvo/case/model.h"
#include "kelvo/case/calc.h"
#include "kelvo/types.h"

namespace kelvo::cases::report {

std::string render_result(const model::CaseData& c, const calc::CaseResult& result);

// The text of the week-number lookup: which dates each week number of the daily-rate
// part stands for. Without weeks, the sentence that says there are none.
std::string week_numbers_text(const calc::CaseResult& result);
inline constexpr std::string_view NO_WEEKS_TEXT = "이 계약에는 일급제 구간이 없어 변경할 주휴 주차가 없습니다.";

}  // namespace kelvo::cases::report
