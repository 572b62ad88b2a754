// The plain-text report of a calculation, laid out for a fixed-width font.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kelvo/case/model.h"
#include "kelvo/case/calc.h"
#include "kelvo/case/typed_case.h"
#include "kelvo/types.h"

namespace kelvo::cases::report {

// A result with problems gives the list of problems.
std::string render_result(const Case& c, const calc::CaseResult& result);
std::string render_problems(const std::vector<std::string>& problems);
// The record as typed, for a result computed from it (the window's call): its weekly hours
// are read from its texts, 0 where they cannot be.
std::string render_result(const model::CaseData& c, const calc::CaseResult& result);

// The text of the week-number lookup: which dates each week number of the daily-rate
// part stands for. Without weeks, the sentence that says there are none.
std::string week_numbers_text(const calc::CaseResult& result);
inline constexpr std::string_view NO_WEEKS_TEXT = "이 계약에는 일급제 구간이 없어 변경할 주휴 주차가 없습니다.";

}  // namespace kelvo::cases::report
