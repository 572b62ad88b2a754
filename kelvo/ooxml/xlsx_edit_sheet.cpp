/*
 * Edits the cells, rows, merged ranges and page settings of one worksheet directly in its parsed
 * tree. A cell is reached through find_row() and then cell_in(), which create what is missing at
 * the place that keeps rows and columns ascending. Text goes into the cell itself as an inline
 * string, so no shared string table has to be updated. The nodes handed out belong to the
 * worksheet's document and must not be used after it is released.
 */
#include "kelvo/ooxml/xlsx_edit_sheet.h"

#include <charconv>
#include <iterator>

#include "kelvo/ooxml/xlsx_edit.h"
#include "kelvo/ooxml/xlsx_edit_nodes.h"

namespace kelvo::ooxml::xlsx_edit {

using namespace nodes;

// Empties the cells but keeps the row and cell elements with their addresses and styles, so a
// template can be filled again with its look intact.
void clear(xmlNodePtr ws) {
    for (xmlNodePtr m : xml::children(ws, MAIN, "mergeCells")) xml::remove(m);
    xmlNodePtr data = sheet_data(ws, false);
    for (xmlNodePtr r = data ? data->children : nullptr; r; r = r->next) {
        if (!xml::is(r, MAIN, "row")) continue;
        for (xmlNodePtr c = r->children; c; c = c->next) {
            if (!xml::is(c, MAIN, "c")) continue;
            xml::clear_children(c);
            // The first attribute of each of these names, as unset() finds it, in one pass.
            static constexpr const char* values[] = {"t", "cm", "vm", "ph"};
            bool gone[std::size(values)] = {};
            for (xmlAttrPtr a = c->properties; a;) {
                // Read before the removal, because xmlRemoveProp frees the attribute.
                const xmlAttrPtr next = a->next;
                for (std::size_t k = 0; k < std::size(values); ++k)
                    if (!gone[k] && xmlStrEqual(a->name, X(values[k]))) {
                        gone[k] = true;
                        xmlRemoveProp(a);
                        break;
                    }
                a = next;
            }
        }
    }
}

xmlNodePtr cell(xmlNodePtr ws, std::uint32_t row, std::uint32_t col) { return cell_in(find_row(ws, row, true), row, col); }

xmlNodePtr row_element(xmlNodePtr ws, std::uint32_t row) { return find_row(ws, row, true); }

// `row` serves only to name a new cell, so it must be the number of `r`. With A5 and D5 present,
// column 2 creates B5 before D5; a cell without a readable address counts as column 0 and is
// passed over.
xmlNodePtr cell_in(xmlNodePtr r, std::uint32_t row, std::uint32_t col) {
    for (xmlNodePtr c = r->children; c; c = c->next) {
        if (!xml::is(c, MAIN, "c")) continue;
        const std::uint32_t at = col_of(c);
        if (at == col) return c;
        if (at > col) {
            xmlNodePtr n = new_element(r, "c");
            xml::set_attribute(n, "r", cell_name(row, col));
            xmlAddPrevSibling(c, n);
            return n;
        }
    }
    return add(r, "c", "r", cell_name(row, col));
}

void set_text(xmlNodePtr cell, std::string_view text) {
    xml::clear_children(cell);
    xml::set_attribute(cell, "t", "inlineStr");
    xmlNodePtr t = add(add(cell, "is"), "t");
    xml::set_content(t, text);
    // Without xml:space="preserve", leading and trailing spaces may be lost when the workbook is
    // read.
    xmlNodeSetSpacePreserve(t, 1);
}

void set_number(xmlNodePtr cell, long long value) {
    xml::clear_children(cell);
    // A cell without "t" is numeric by default; a leftover "inlineStr" would make the value in "v"
    // be read wrongly.
    unset(cell, "t");
    xml::set_content(add(cell, "v"), std::to_string(value));
}

void merge(xmlNodePtr ws, std::string_view range) {
    xmlNodePtr merges = child(ws, "mergeCells", WORKSHEET);
    add(merges, "mergeCell", "ref", std::string(range));
    // The count is taken from the children after the append, so it agrees with the list whatever
    // it said before.
    xml::set_attribute(merges, "count", std::to_string(element_count(merges)));
}

std::optional<double> row_height(xmlNodePtr ws, std::uint32_t row) {
    // Looks the row up without creating it, so asking for a height leaves the sheet unchanged.
    const xmlNode* r = find_row(ws, row, false);
    const std::string ht = r ? xml::attribute(r, "ht") : "";
    double v = 0;
    // from_chars also accepts "nan"; the range test below is written as a negation so that NaN
    // fails it too.
    const auto [end, ec] = std::from_chars(ht.data(), ht.data() + ht.size(), v);
    // Heights a spreadsheet program accepts; anything else counts as no height.
    if (ht.empty() || ec != std::errc() || end != ht.data() + ht.size() || !(v >= 0 && v <= 409.5)) return std::nullopt;
    return v;
}

void set_row_height(xmlNodePtr ws, std::uint32_t row, std::optional<double> points) {
    set_height(find_row(ws, row, true), points);
}

void set_height(xmlNodePtr r, std::optional<double> points) {
    if (points) {
        xml::set_attribute(r, "ht", number_text(*points));
        // Marks the height as set by hand; otherwise a spreadsheet program may fit the row to its
        // contents again.
        xml::set_attribute(r, "customHeight", "1");
    } else {
        unset(r, "ht");
        unset(r, "customHeight");
    }
}

// Rows from `row` on lose their height and row style, but cells only up to `last_col` lose theirs:
// with last_col 3, C10 is reset and D10 keeps its style.
void unformat_rows_from(xmlNodePtr ws, std::uint32_t row, std::uint32_t last_col) {
    for (xmlNodePtr r : rows(ws)) {
        if (row_of(r) < row) continue;
        for (const char* a : {"ht", "customHeight", "s", "customFormat"}) unset(r, a);
        for (xmlNodePtr c : xml::children(r, MAIN, "c"))
            if (col_of(c) <= last_col) unset(c, "s");
    }
}

void hide_grid_lines(xmlNodePtr ws) {
    xmlNodePtr views = child(ws, "sheetViews", WORKSHEET);
    auto list = xml::children(views, MAIN, "sheetView");
    // The schema requires workbookViewId on a view; 0 refers to the workbook's first view.
    if (list.empty()) list.push_back(add(views, "sheetView", "workbookViewId", "0"));
    for (xmlNodePtr v : list) xml::set_attribute(v, "showGridLines", "0");
}

void fit_to_one_page(xmlNodePtr ws, int paper_size, std::string_view orientation) {
    // fitToPage switches the sheet from scaling by percentage to fitting; without it the
    // fitToWidth and fitToHeight set below have no effect.
    xml::set_attribute(child(child(ws, "sheetPr", WORKSHEET), "pageSetUpPr", SHEET_PR), "fitToPage", "1");
    xmlNodePtr setup = child(ws, "pageSetup", WORKSHEET);
    xml::set_attribute(setup, "paperSize", std::to_string(paper_size));
    xml::set_attribute(setup, "orientation", orientation);
    xml::set_attribute(setup, "fitToWidth", "1");
    xml::set_attribute(setup, "fitToHeight", "1");
}

}  // namespace kelvo::ooxml::xlsx_edit
