// The element plumbing that the workbook's package edits and the worksheet edits share:
// numbers and cell references in attributes, children in the order the schema prescribes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <libxml/tree.h>

#include "kelvo/ooxml/xlsx_edit.h"

namespace kelvo::ooxml::xlsx_edit::nodes {

inline constexpr std::uint32_t MAX_ROW = 1048576, MAX_COL = 16384;

using Order = std::vector<std::string_view>;
// Child order that the schema prescribes (and spreadsheet programs insist on).
extern const Order WORKSHEET;
extern const Order SHEET_PR;

struct Ref {
    std::uint32_t row = 0, col = 0;
};

const xmlChar* X(const char* s);
// A whole decimal number and nothing else.
std::optional<std::uint64_t> whole(std::string_view s);
// The shortest text that reads back as `v`.
std::string number_text(double v);
// "B5" as row 5, column 2; none for anything that is not a cell address.
std::optional<Ref> parse_ref(std::string_view s);
std::uint32_t row_of(const xmlNode* row);
std::uint32_t col_of(const xmlNode* c);
void unset(xmlNodePtr e, const char* name);

// Puts the detached `node` among the children of `parent` where `order` wants it.
void place(xmlNodePtr parent, xmlNodePtr node, const Order& order);
xmlNodePtr new_element(xmlNodePtr like, std::string_view local);
// The child `local` of `parent` (in the main namespace), created in its place when missing.
xmlNodePtr child(xmlNodePtr parent, std::string_view local, const Order& order);
xmlNodePtr add(xmlNodePtr parent, std::string_view local, const char* attr = nullptr, const std::string& value = "");
std::size_t element_count(xmlNodePtr node);
xmlNodePtr nth_element(xmlNodePtr node, std::size_t i);

xmlNodePtr sheet_data(xmlNodePtr ws, bool create);
std::vector<xmlNodePtr> rows(xmlNodePtr ws);
// The row element, created in row order when missing and `create`.
xmlNodePtr find_row(xmlNodePtr ws, std::uint32_t row, bool create);

}  // namespace kelvo::ooxml::xlsx_edit::nodes
