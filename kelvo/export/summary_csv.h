// The summary of many case files as a CSV file that spreadsheet programs open as it is.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kelvo/case/batch_report.h"

namespace kelvo::exports::summary_csv {

// The byte-order mark that makes spreadsheet programs read the file as UTF-8, not in the
// system's code page (Korean would come out garbled in Excel on Windows).
inline constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// One record (RFC 4180) ending in CR LF: a cell with a comma, quote or line break is
// quoted, its quotes doubled. A text cell starting with "=", "+", "-", "@", a tab or a
// carriage return gets a leading apostrophe, so that a spreadsheet shows it as text
// instead of running it as a formula; a whole number ("-120") stays a number.
std::string csv_line(const std::vector<std::string>& cells);

using AddRow = std::function<void(const cases::batch_report::Row&)>;

// Writes the summary at `target` (missing parent folders are created): the mark, the
// header and one record per row `produce` adds. A folder without room or rights is found
// before `produce` is called; the target is replaced atomically at the end and keeps its
// old content on any failure (also one thrown by `produce`). The file's text is held
// until then, a few hundred bytes a row, never the cases themselves.
void write(const std::filesystem::path& target, const std::function<void(const AddRow&)>& produce);

}  // namespace kelvo::exports::summary_csv
