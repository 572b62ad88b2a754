/*
 * Low-level work on libxml2 trees: reading numbers and cell addresses from attributes, and
 * inserting elements where the schema's sequence wants them. Insertion rests on rank(), an
 * element's index in an Order list, and place(), which links a node before the first sibling
 * ranking higher; child() adds a lookup first. The row functions walk sheetData in document order
 * and rely on rows ascending by their "r" attribute. No state is kept between calls apart from the
 * tree passed in.
 */
#include "kelvo/ooxml/xlsx_edit_nodes.h"

#include <charconv>
#include <new>

namespace kelvo::ooxml::xlsx_edit::nodes {

namespace {

std::string local_name(const xmlNode* n) { return reinterpret_cast<const char*>(n->name); }

// Elements outside the main namespace or absent from the list get order.size(), one past the last
// index, which place() treats as "position unknown".
std::size_t rank(const xmlNode* n, const Order& order) {
    if (n->ns && n->ns->href && reinterpret_cast<const char*>(n->ns->href) == MAIN)
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i] == local_name(n)) return i;
    return order.size();
}

}  // namespace

// Child order that the schema prescribes (and spreadsheet programs insist on).
const Order WORKSHEET = {"sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr",
                         "sheetProtection", "protectedRanges", "scenarios", "autoFilter", "sortState",
                         "dataConsolidate", "customSheetViews", "mergeCells", "phoneticPr", "conditionalFormatting",
                         "dataValidations", "hyperlinks", "printOptions", "pageMargins", "pageSetup", "headerFooter",
                         "rowBreaks", "colBreaks", "customProperties", "cellWatches", "ignoredErrors", "smartTags",
                         "drawing", "legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects",
                         "controls", "webPublishItems", "tableParts", "extLst"};
const Order SHEET_PR = {"tabColor", "outlinePr", "pageSetUpPr"};
const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

std::optional<std::uint64_t> whole(std::string_view s) {
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first non-digit without an error, so the end check is what refuses
    // "12a"; a sign, a space or a value beyond 64 bits sets ec.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// to_chars ignores the locale, so the decimal separator is a point everywhere, as XML numbers
// need: 16.5 gives "16.5" and 15.0 gives "15".
std::string number_text(double v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::optional<Ref> parse_ref(std::string_view s) {
    Ref r;
    std::size_t i = 0;
    // Letters are base-26 digits with A as 1: "AB12" gives 1 * 26 + 2 = 28. Stopping after three
    // letters keeps the sum small; a fourth letter is left for whole(), which refuses it.
    for (; i < s.size() && s[i] >= 'A' && s[i] <= 'Z' && i < 3; ++i) r.col = r.col * 26 + static_cast<std::uint32_t>(s[i] - 'A' + 1);
    const auto row = whole(s.substr(i));
    if (i == 0 || r.col > MAX_COL || !row || *row == 0 || *row > MAX_ROW) return std::nullopt;
    r.row = static_cast<std::uint32_t>(*row);
    return r;
}

// Returns 0 for a missing or unreadable number; real rows start at 1, so find_row() passes over
// such a row.
std::uint32_t row_of(const xmlNode* row) {
    const auto r = xml::attribute_view(row, "r");
    // A temporary string made here lives until the end of the full expression, so the view stays
    // valid while whole() reads it.
    return static_cast<std::uint32_t>(whole(r ? *r : std::string_view(xml::attribute(row, "r"))).value_or(0));
}
std::uint32_t col_of(const xmlNode* c) {
    const auto view = xml::attribute_view(c, "r");
    const auto r = view ? parse_ref(*view) : parse_ref(xml::attribute(c, "r"));
    return r ? r->col : 0;
}

void unset(xmlNodePtr e, const char* name) {
    if (xmlAttrPtr a = xmlHasProp(e, X(name))) xmlRemoveProp(a);
}

// Puts the detached `node` among the children of `parent` where `order` wants it.
void place(xmlNodePtr parent, xmlNodePtr node, const Order& order) {
    const std::size_t want = rank(node, order);
    for (xmlNodePtr c = parent->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        const std::size_t r = rank(c, order);
        // Siblings of unknown rank are stepped over, not taken as later ones. In a worksheet with
        // mergeCells (14), pageMargins (20) and drawing (29), pageSetup (21) goes before drawing.
        if (r < order.size() && r > want) {
            xmlAddPrevSibling(c, node);
            return;
        }
    }
    xmlAddChild(parent, node);
}

// Takes document and namespace from `like`, so lookups in the main namespace find the new element.
// It is returned unlinked, and the caller must link it into the tree.
xmlNodePtr new_element(xmlNodePtr like, std::string_view local) {
    const std::string l(local);
    xmlNodePtr n = xmlNewDocNode(like->doc, like->ns, X(l.c_str()), nullptr);
    if (!n) throw std::bad_alloc();
    return n;
}

// The child `local` of `parent` (in the main namespace), created in its place when missing.
xmlNodePtr child(xmlNodePtr parent, std::string_view local, const Order& order) {
    for (xmlNodePtr c : xml::children(parent, MAIN, local)) return c;
    xmlNodePtr n = new_element(parent, local);
    place(parent, n, order);
    return n;
}

// Appends at the end without consulting an Order, so it suits only children that belong last.
xmlNodePtr add(xmlNodePtr parent, std::string_view local, const char* attr, const std::string& value) {
    xmlNodePtr n = xml::append_element(parent, local);
    if (attr) xml::set_attribute(n, attr, value);
    return n;
}

std::size_t element_count(xmlNodePtr node) {
    std::size_t n = 0;
    for (xmlNodePtr c = node->children; c; c = c->next) n += c->type == XML_ELEMENT_NODE;
    return n;
}

// The index counts elements only; text nodes between them do not use it up.
xmlNodePtr nth_element(xmlNodePtr node, std::size_t i) {
    for (xmlNodePtr c = node->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && i-- == 0) return c;
    return nullptr;
}

xmlNodePtr sheet_data(xmlNodePtr ws, bool create) {
    if (!create) {
        for (xmlNodePtr c = ws ? ws->children : nullptr; c; c = c->next)
            if (xml::is(c, MAIN, "sheetData")) return c;
        return nullptr;
    }
    return child(ws, "sheetData", WORKSHEET);
}

std::vector<xmlNodePtr> rows(xmlNodePtr ws) { return xml::children(sheet_data(ws, false), MAIN, "row"); }

// With rows 2 and 5 present, asking for row 3 stops at 5 and, with `create`, inserts before it.
xmlNodePtr find_row(xmlNodePtr ws, std::uint32_t row, bool create) {
    xmlNodePtr data = sheet_data(ws, false);
    for (xmlNodePtr r = data ? data->children : nullptr; r; r = r->next) {
        if (!xml::is(r, MAIN, "row")) continue;
        const std::uint32_t at = row_of(r);
        if (at == row) return r;
        if (at > row) {
            if (!create) return nullptr;
            xmlNodePtr n = new_element(r, "row");
            xml::set_attribute(n, "r", std::to_string(row));
            xmlAddPrevSibling(r, n);
            return n;
        }
    }
    // Reached when every numbered row lies before `row` or there is no sheetData yet, so appending
    // keeps the order.
    return create ? add(sheet_data(ws, true), "row", "r", std::to_string(row)) : nullptr;
}

}  // namespace kelvo::ooxml::xlsx_edit::nodes
