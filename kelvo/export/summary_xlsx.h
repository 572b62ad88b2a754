// The summary of many case files as a workbook: a header row and one row per case file.
#pragma once

#include <filesystem>
#include <functional>

#include "kelvo/case/batch_report.h"

namespace kelvo::exports::summary_xlsx {

// Hands each row to the workbook, in order.
using AddRow = std::function<void(const cases::batch_report::Row&)>;

// Writes the summary workbook at `target` (missing parent folders are created). `produce`
// is called once and adds the rows; each goes to disk as it comes, so the rows are never
// all in memory. The target is replaced atomically once every row is in; on any failure
// (also one thrown by `produce`) it keeps its old content and no temporary file is left.
// A folder without room or rights is found before `produce` is called.
void write(const std::filesystem::path& target, const std::function<void(const AddRow&)>& produce);

}  // namespace kelvo::exports::summary_xlsx
