// Editing a workbook through its SpreadsheetML parts. No C or C++ library in Debian reads
// and rewrites a workbook, so the template-based exports change the XML of the parts they
// need (workbook, relationships, content types, worksheets, styles, app properties) and
// pass every other entry of the package through as it was. This is the package side: the
// parts, the sheets and the styles; xlsx_edit_sheet.h edits the cells of one sheet.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <libxml/tree.h>

#include "kelvo/ooxml/xml_part.h"
#include "kelvo/ooxml/zip_package.h"

namespace kelvo::ooxml::xlsx_edit {

inline constexpr std::string_view MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Formatting laid over a cell's present style. Font and alignment are replaced whole;
// border, fill and number format only when set; the rest of the style (protection,
// and whatever is not set here) is kept.
struct Look {
    std::string font;                  // face
    double size = 11;
    bool bold = false;
    std::optional<std::string> color;  // "RRGGBB"; none: the automatic colour
    std::optional<int> charset;        // e.g. 129, Hangul
    std::string horizontal;            // "left", "center", "right"; empty: alignment kept
    std::string vertical = "center";
    bool wrap = false;                 // wraps within the cell (with a horizontal alignment)
    bool box = false;                  // thin black lines on all four sides
    std::optional<std::string> fill;   // "RRGGBB": solid; "": none
    std::optional<int> number_format;  // built-in format id
};

// "B5" for row 5, column 2 (both counted from 1).
std::string cell_name(std::uint32_t row, std::uint32_t col);

class Workbook {
public:
    // Reads the workbook parts of `pkg`. InvalidContentError, its message starting with
    // `label`, when the package is no workbook (no content types, no workbook part or one
    // of another kind, no sheet, no styles) or a part it needs is no well-formed XML.
    Workbook(zip_package::Package pkg, std::string label);
    // A copy to edit on its own: its package, parts and sheets read so far, and what
    // it learnt of its styles.
    Workbook(const Workbook& other);
    Workbook& operator=(const Workbook&) = delete;
    Workbook(Workbook&&) = default;
    Workbook& operator=(Workbook&&) = default;

    std::size_t size() const { return sheets_.size(); }
    const std::string& name(std::size_t i) const { return sheets_[i].name; }
    // The sheet shown when the workbook opens; InvalidContentError when it is missing.
    std::size_t active() const;
    // The worksheet element of sheet `i`, parsed on first use; InvalidContentError when
    // the sheet has no part or is no worksheet.
    xmlNodePtr sheet(std::size_t i);

    // InvalidContentError when another sheet has the name already.
    void rename(std::size_t i, std::string_view name);
    // Appends a copy of worksheet `i` after all sheets and returns its index. Parts the
    // sheet links to (drawings, comments, printer settings) stay with the original only.
    std::size_t copy(std::size_t i, std::string_view name);
    // Puts the sheets in a new order: sheet k is then the one that was sheet order[k]
    // (`order` names every sheet once). Print areas and the active and first shown tabs
    // go with their sheets.
    void reorder(const std::vector<std::size_t>& order);
    // The sheet's print area, e.g. "$A$1:$F$21".
    void set_print_area(std::size_t i, std::string_view range);
    // Writes worksheet `i` back into the package and releases its document (a later
    // `sheet(i)` reads it again): a workbook of many sheets need not be held whole.
    void flush(std::size_t i);
    // Sets the style of `cell` to its present style with `look` laid over it.
    void format(xmlNodePtr cell, const Look& look);
    // Reads now what the first `format` would read (the styles in use), so that copies of
    // a workbook kept as a model start with it.
    void read_styles();

    // The package with the edited parts written back; the calculation chain is dropped
    // (the spreadsheet program rebuilds it) and the app properties list the sheets anew.
    // Call once, last.
    zip_package::Package save();

private:
    struct Sheet {
        std::string name;
        xmlNodePtr entry = nullptr;  // <sheet> in the workbook part
        std::string part;            // package entry, empty when the relationship is missing
        std::string type;            // relationship type, last segment ("worksheet", "chartsheet")
        std::optional<xml::Document> doc;
    };

    xml::Document parse(const std::string& part) const;
    void check_unique(std::string_view name, std::size_t except) const;
    std::map<std::string, std::size_t>& known_styles(xmlNodePtr list);
    std::size_t intern(xmlNodePtr list, xmlNodePtr candidate);
    xmlNodePtr styles_list(std::string_view local);
    void drop_calc_chain();
    void list_sheets_in_app_properties();

    zip_package::Package pkg_;
    std::string label_;
    std::string workbook_part_, workbook_rels_part_, styles_part_, app_part_;
    std::optional<xml::Document> types_, workbook_, workbook_rels_, styles_;
    std::vector<Sheet> sheets_;
    std::map<std::string, std::map<std::string, std::size_t>> interned_;  // list's name -> markup -> index
    std::vector<Look> looks_;                                              // the looks laid so far
    std::map<std::pair<std::uint64_t, std::size_t>, std::size_t> formats_; // base style, look -> style
    std::size_t part_counter_ = 0, rel_counter_ = 0;                       // names tried for copies
};

}  // namespace kelvo::ooxml::xlsx_edit
