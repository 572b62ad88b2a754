// The monthly work-status log: one sheet per calendar month of the contract, written on
// the office's spreadsheet form, with the weekday dates filled in and the signature rows
// left for the hand.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "kelvo/case/typed_case.h"

namespace kelvo::exports::worklog {

inline constexpr std::string_view TEMPLATE_NAME = "근무상황부.xlsx";

// templates/TEMPLATE_NAME in the program's data folder.
std::filesystem::path default_template();

// Writes the log for `c` to `path` (parent folders created, an existing file replaced
// atomically) and returns the path. The template check (MissingFileError "근무상황부 양식을
// 찾을 수 없습니다: {path}") comes before anything is written; a template that is no
// readable workbook gives InvalidContentError.
std::filesystem::path write(const cases::Case& c, const std::filesystem::path& path,
                            const std::optional<std::filesystem::path>& template_path = std::nullopt);

namespace detail {

// The months from the month of `start` to the month of `end`, both included.
std::vector<YearMonth> months(Date start, Date end);

// Monday to Friday of one calendar week: the day of the month, or 0 for an empty cell.
using Week = std::array<unsigned, 5>;
// The month's Monday-to-Sunday weeks cut to their weekdays; a day outside the month or
// the contract is empty, and a week with no day left is dropped.
std::vector<Week> weekday_weeks(YearMonth month, Date start, Date end);

}  // namespace detail

}  // namespace kelvo::exports::worklog
