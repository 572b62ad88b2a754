// The HR pack's internals, shared by its sources, its tests and the fuzz target; the
// pack's users include hr_pack.h, which carries no XML type.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <libxml/tree.h>

#include "kelvo/case/typed_case.h"

namespace kelvo::exports::hr_pack::detail {

using Fill = std::function<void(xmlNodePtr root)>;

// Reads the template's section, applies `fill` to its root and writes `target` with the
// new section and `preview`. MissingFileError when the template does not exist.
std::filesystem::path build(const std::filesystem::path& template_path, const Fill& fill, std::string_view preview,
                            const std::filesystem::path& target);

// The first hp:tbl beneath `root` in document order.
xmlNodePtr first_table(xmlNodePtr root);
// The cell at (row, col), counted by position among the table's rows and the row's cells.
xmlNodePtr cell(xmlNodePtr table, int row, int col);
// The first paragraph beneath `node` (table cells included) whose text begins with `prefix`.
xmlNodePtr para_starting(xmlNodePtr node, std::string_view prefix);

// The institution (employer_org, else workplace, trimmed) and "{institution} {kind} 귀하".
std::string institution(const cases::Case& c);
std::string recipient_line(const cases::Case& c);

void fill_crime(xmlNodePtr root, const cases::Case& c);
void trim_disqual_special(xmlNodePtr root);
void fill_disqual(xmlNodePtr root, const cases::Case& c);
void fill_checklist(xmlNodePtr root, const cases::Case& c);
void fill_privacy(xmlNodePtr root, const cases::Case& c);

}  // namespace kelvo::exports::hr_pack::detail
