// The calculation workbook: the case's wage computation as finished values, one
// daily-rate sheet and one sheet per month of the monthly-salary stretch.
#pragma once

#include <filesystem>

#include "kelvo/case/model.h"
#include "kelvo/case/calc.h"
#include "kelvo/case/typed_case.h"
#include "kelvo/types.h"

namespace kelvo::exports::workbook {

// Writes the workbook for `c` and the result that calc::run gave for it to `path`
// (parent folders created, an existing file replaced atomically) and returns the path.
// A result with problems or without any wage result is refused with a ValidationError
// before anything is written; a failed save throws std::runtime_error with a Korean
// message and leaves the old file as it was.
std::filesystem::path write(const cases::Case& c, const calc::CaseResult& result, const std::filesystem::path& path);
// The window's call: the same refusals of the result first, then the record interpreted
// (its first input problem refused as a ValidationError).
std::filesystem::path write(const cases::model::CaseData& c, const calc::CaseResult& result,
                            const std::filesystem::path& path);

}  // namespace kelvo::exports::workbook
