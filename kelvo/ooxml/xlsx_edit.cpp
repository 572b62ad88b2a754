/*
 * Edits an existing XLSX package: sheets are copied, renamed, reordered and given print areas and
 * cell formats. The constructor parses the content types, the workbook with its relationships and
 * the styles into XML trees; a sheet's tree is parsed when it is first asked for. Edits change
 * these trees, and sheets_ holds for each sheet its name, its node in the workbook tree and its
 * part name, which must stay in step with the trees. Formatting relies on caches of style
 * positions, which hold because the style lists only grow. save writes the trees back and gives
 * the package away, so it comes last.
 */
#include "kelvo/ooxml/xlsx_edit.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <set>
#include <stdexcept>

#include "kelvo/ooxml/cell_name.h"
#include "kelvo/ooxml/errors.h"
#include "kelvo/ooxml/xlsx_edit_nodes.h"

namespace kelvo::ooxml::xlsx_edit {

using namespace nodes;

namespace {

constexpr std::string_view R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view PR = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr std::string_view CT = "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr std::string_view EP = "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
constexpr std::string_view VT = "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
constexpr std::string_view WORKSHEET_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

// The order the schema fixes for the children of the workbook element, handed to child together
// with the name of the element wanted; STYLES does the same for the style sheet.
const Order WORKBOOK = {"fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets",
                        "functionGroups", "externalReferences", "definedNames", "calcPr", "oleSize",
                        "customWorkbookViews", "pivotCaches", "smartTagPr", "smartTagTypes", "webPublishing",
                        "fileRecoveryPr", "webPublishObjects", "extLst"};
const Order STYLES = {"numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs", "cellStyles", "dxfs",
                      "tableStyles", "colors", "extLst"};

// Looks the attribute up by namespace, so the prefix a file binds to it does not matter. Gives an
// empty string when there is none; libxml2 allocates the value, hence the xmlFree.
std::string r_id(const xmlNode* e) {
    xmlChar* v = xmlGetNsProp(e, X("id"), X(std::string(R).c_str()));
    std::string out = v ? reinterpret_cast<const char*>(v) : "";
    if (v) xmlFree(v);
    return out;
}

// A deep copy of `node` for `dest_parent`'s document, using the namespaces declared there.
xmlNodePtr clone(xmlNodePtr node, xmlNodePtr dest_parent) {
    // dest_parent serves to resolve namespaces; the copy is not linked beneath it, so the caller
    // owns the result until it adds it to a tree.
    xmlNodePtr out = nullptr;
    if (xmlDOMWrapCloneNode(nullptr, node->doc, node, &out, dest_parent->doc, dest_parent, 1, 0) != 0 || !out)
        throw std::bad_alloc();
    return out;
}

// The node's text serves as its identity in the style caches. Level 0 and format 0 add no
// indentation, so equal nodes give equal text. Attributes in another order give another key, which
// costs a repeated style entry but does not mix up two styles.
std::string markup(xmlNodePtr node) {
    xmlBufferPtr buf = xmlBufferCreate();
    if (!buf) throw std::bad_alloc();
    xmlNodeDump(buf, node->doc, node, 0, 0);
    std::string out(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<std::size_t>(xmlBufferLength(buf)));
    xmlBufferFree(buf);
    return out;
}

// Searches the node's own attributes and then, by recursion, those of its descendants for one in
// the relationships namespace.
bool has_relationship(const xmlNode* node) {
    for (const xmlAttr* a = node->properties; a; a = a->next)
        if (a->ns && a->ns->href && reinterpret_cast<const char*>(a->ns->href) == R) return true;
    for (const xmlNode* c = node->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && has_relationship(c)) return true;
    return false;
}

// A copied sheet gets no relationships part: what would point into one goes.
void detach_relationships(xmlNodePtr ws) {
    for (xmlNodePtr c = ws->children; c;) {
        // Taken before the node may be removed, since a removed node can no longer lead to its
        // sibling.
        xmlNodePtr next = c->next;
        if (c->type == XML_ELEMENT_NODE && has_relationship(c)) {
            // Page setup loses its id alone and keeps its other attributes.
            if (xml::is(c, MAIN, "pageSetup")) {
                xmlUnsetNsProp(c, xmlSearchNsByHref(c->doc, c, X(std::string(R).c_str())), X("id"));
            } else if (xml::is(c, MAIN, "hyperlinks")) {
                // Links to a place inside the workbook carry no relationship and stay. The list
                // itself goes once it is empty, as the schema asks for at least one link.
                for (xmlNodePtr h : xml::children(c, MAIN, "hyperlink"))
                    if (has_relationship(h)) xml::remove(h);
                if (!element_count(c)) xml::remove(c);
            } else {
                // Other elements, such as drawings, mean nothing without the part they point to,
                // so they go whole.
                xml::remove(c);
            }
        }
        c = next;
    }
}

// "xl/workbook.xml" -> "xl/"
std::string folder_of(const std::string& part) {
    const auto at = part.rfind('/');
    return at == std::string::npos ? "" : part.substr(0, at + 1);
}

// The relationships of xl/workbook.xml are in xl/_rels/workbook.xml.rels.
std::string rels_of(const std::string& part) {
    const auto at = part.rfind('/') + 1;  // npos + 1 == 0
    return part.substr(0, at) + "_rels/" + part.substr(at) + ".rels";
}

// A relationship target resolved against the folder of its source part.
std::string resolve(const std::string& base_folder, const std::string& target) {
    // A target with a leading slash starts from the package root, others from base_folder. With
    // base xl/, the target ../docProps/app.xml gives docProps/app.xml and /xl/styles.xml gives
    // xl/styles.xml.
    std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : base_folder + target;
    std::vector<std::string> parts;
    std::size_t from = 0;
    // min turns a missing slash into the end of the path, so the last segment is taken too; from
    // then passes the size and the loop ends.
    while (from <= path.size()) {
        const auto to = std::min(path.find('/', from), path.size());
        const std::string seg = path.substr(from, to - from);
        // A step up from the root has nothing to remove and is ignored.
        if (seg == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.push_back(seg);
        }
        from = to + 1;
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

// The last segment of a type address, such as worksheet. Without a slash, npos + 1 is 0 and the
// whole text is returned.
std::string type_name(const std::string& type) { return type.substr(type.rfind('/') + 1); }

// The relationships of a rels document whose type ends in `/type`.
std::vector<xmlNodePtr> relationships(const xml::Document& rels, std::string_view type) {
    std::vector<xmlNodePtr> out;
    for (xmlNodePtr r : xml::children(rels.root(), PR, "Relationship"))
        if (type_name(xml::attribute(r, "Type")) == type) out.push_back(r);
    return out;
}

// Lowers ASCII letters and leaves other bytes alone, so names in other scripts compare exactly.
std::string fold(std::string_view s) {
    std::string out(s);
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

// Gives every row and cell its explicit reference (the format lets both be implied by
// position) and refuses references that are not cell addresses.
void number_cells(xmlNodePtr ws, const std::string& where) {
    // The last row number seen: a row without one follows it, so rows given as none, 5, none
    // become 1, 5, 6. Text that is no number turns into 0 and is refused with the same error as a
    // row beyond the limit.
    std::uint64_t row = 0;
    for (xmlNodePtr r : rows(ws)) {
        const std::string given = xml::attribute(r, "r");
        row = given.empty() ? row + 1 : whole(given).value_or(0);
        if (row == 0 || row > MAX_ROW) throw InvalidContentError(where + "의 행 번호가 올바르지 않습니다: " + given);
        xml::set_attribute(r, "r", std::to_string(row));
        unset(r, "spans");  // a hint only; it would be stale after new cells
        std::uint32_t col = 0;
        for (xmlNodePtr c : xml::children(r, MAIN, "c")) {
            const std::string ref = xml::attribute(c, "r");
            // A cell without a reference stands one column after the cell before it, so the cell
            // after C3 is D3. Of a given reference only the column is used; the row comes from the
            // row element.
            const auto parsed = ref.empty() ? std::optional<Ref>(Ref{0, col + 1}) : parse_ref(ref);
            if (!parsed || parsed->col == 0 || parsed->col > MAX_COL)
                throw InvalidContentError(where + "의 셀 주소가 올바르지 않습니다: " + ref);
            col = parsed->col;
            xml::set_attribute(c, "r", cell_name(static_cast<std::uint32_t>(row), col));
        }
    }
}

void update_dimension(xmlNodePtr ws) {
    // The bounds start crossed over, so the first cell sets both. hi.row still 0 at the end means
    // there were no cells, written as A1; a single cell gives B2 and several give B2:D9.
    Ref lo{MAX_ROW, MAX_COL}, hi{0, 0};
    for (xmlNodePtr r : rows(ws))
        for (xmlNodePtr c : xml::children(r, MAIN, "c")) {
            const auto ref = parse_ref(xml::attribute(c, "r"));
            if (!ref) continue;
            lo = {std::min(lo.row, ref->row), std::min(lo.col, ref->col)};
            hi = {std::max(hi.row, ref->row), std::max(hi.col, ref->col)};
        }
    const std::string ref = hi.row == 0                        ? "A1"
                            : lo.row == hi.row && lo.col == hi.col ? cell_name(lo.row, lo.col)
                                                                    : cell_name(lo.row, lo.col) + ":" + cell_name(hi.row, hi.col);
    xml::set_attribute(child(ws, "dimension", WORKSHEET), "ref", ref);
}

// The node of `copy` (a copy of `node`'s document) that stands where `node` stands.
xmlNodePtr counterpart(xmlNodePtr node, const xml::Document& copy) {
    // Records the node's position among its siblings at each level up to the document, then walks
    // the same positions down in the copy. Text nodes are counted as well, so both trees must have
    // the same shape: call this before either of them is changed.
    std::vector<std::size_t> path;
    for (xmlNodePtr n = node; n && n->parent && n->type != XML_DOCUMENT_NODE; n = n->parent) {
        std::size_t i = 0;
        for (xmlNodePtr s = n->parent->children; s != n; s = s->next) ++i;
        path.push_back(i);
    }
    // libxml2 lays out a document with the same leading fields as a node, so the walk can start
    // from its children.
    xmlNodePtr at = reinterpret_cast<xmlNodePtr>(copy.doc());
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        at = at->children;
        for (std::size_t i = 0; i < *it; ++i) at = at->next;
    }
    return at;
}

std::optional<xml::Document> copy_of(const std::optional<xml::Document>& doc) {
    if (!doc) return std::nullopt;
    return doc->copy();
}

// Quotes every name, as a formula accepts the quotes around plain names as well; an inner quote is
// doubled, so Kim's becomes 'Kim''s'.
std::string quoted_sheet(std::string_view name) {
    std::string out = "'";
    for (char ch : name) out += ch == '\'' ? std::string("''") : std::string(1, ch);
    return out + "'";
}

}  // namespace

// Row and column count from 1, row first: (3, 2) gives B3.
std::string cell_name(std::uint32_t row, std::uint32_t col) {
    std::string out;
    append_cell_name(out, row, col);
    return out;
}

// ---- workbook ---------------------------------------------------------------------

xml::Document Workbook::parse(const std::string& part) const {
    const zip_package::Entry* e = pkg_.find(part);
    if (!e) throw InvalidContentError(label_ + ": 엑셀 통합 문서에 있어야 할 부분(" + part + ")이 없습니다");
    return xml::Document::parse(e->data, label_ + " 안의 " + part);
}

// Finds the parts by following relationships: _rels/.rels leads to the workbook part, whose own
// relationships lead to the styles and the sheets. Only the content types and _rels/.rels are
// looked for under fixed names. Each step needs the one before it, and a required part that is
// missing or has the wrong root element ends in InvalidContentError.
Workbook::Workbook(zip_package::Package pkg, std::string label) : pkg_(std::move(pkg)), label_(std::move(label)) {
    const auto not_a_workbook = [&](const std::string& why) {
        return InvalidContentError(label_ + ": 엑셀 통합 문서(XLSX)가 아닙니다 (" + why + ")");
    };
    if (!pkg_.find("[Content_Types].xml")) throw not_a_workbook("[Content_Types].xml 없음");
    types_ = parse("[Content_Types].xml");
    if (!xml::is(types_->root(), CT, "Types")) throw not_a_workbook("[Content_Types].xml 형식 다름");
    if (!pkg_.find("_rels/.rels")) throw not_a_workbook("_rels/.rels 없음");
    const xml::Document root_rels = parse("_rels/.rels");
    const auto office = relationships(root_rels, "officeDocument");
    if (office.empty()) throw not_a_workbook("통합 문서 부분 없음");
    workbook_part_ = resolve("", xml::attribute(office.front(), "Target"));
    // The application properties are optional; without them app_part_ stays empty and
    // list_sheets_in_app_properties does nothing.
    if (const auto app = relationships(root_rels, "extended-properties"); !app.empty())
        app_part_ = resolve("", xml::attribute(app.front(), "Target"));
    workbook_ = parse(workbook_part_);
    if (!xml::is(workbook_->root(), MAIN, "workbook")) throw not_a_workbook(workbook_part_ + " 형식 다름");
    workbook_rels_part_ = rels_of(workbook_part_);
    workbook_rels_ = parse(workbook_rels_part_);

    const std::string folder = folder_of(workbook_part_);
    const auto styles = relationships(*workbook_rels_, "styles");
    if (styles.empty()) throw InvalidContentError(label_ + ": 셀 서식 부분(styles.xml)이 없습니다");
    styles_part_ = resolve(folder, xml::attribute(styles.front(), "Target"));
    styles_ = parse(styles_part_);
    if (!xml::is(styles_->root(), MAIN, "styleSheet")) throw not_a_workbook(styles_part_ + " 형식 다름");

    // The order of the entries gives the sheet index used throughout the class. An entry whose id
    // matches no relationship keeps an empty part and type; it is still listed, and sheet refuses
    // it once its content is asked for.
    for (xmlNodePtr s : xml::children(child(workbook_->root(), "sheets", WORKBOOK), MAIN, "sheet")) {
        Sheet sheet{xml::attribute(s, "name"), s, "", "", std::nullopt};
        const std::string id = r_id(s);
        for (xmlNodePtr r : xml::children(workbook_rels_->root(), PR, "Relationship"))
            if (xml::attribute(r, "Id") == id) {
                sheet.part = resolve(folder, xml::attribute(r, "Target"));
                sheet.type = type_name(xml::attribute(r, "Type"));
            }
        sheets_.push_back(std::move(sheet));
    }
    if (sheets_.empty()) throw InvalidContentError(label_ + ": 통합 문서에 시트가 없습니다");
}

// The trees are copied deeply, so changes to one workbook do not reach the other. The style caches
// hold positions and can be taken over unchanged, because the copied style lists have the same
// order.
Workbook::Workbook(const Workbook& other)
    : pkg_(other.pkg_),
      label_(other.label_),
      workbook_part_(other.workbook_part_),
      workbook_rels_part_(other.workbook_rels_part_),
      styles_part_(other.styles_part_),
      app_part_(other.app_part_),
      types_(copy_of(other.types_)),
      workbook_(copy_of(other.workbook_)),
      workbook_rels_(copy_of(other.workbook_rels_)),
      styles_(copy_of(other.styles_)),
      interned_(other.interned_),
      looks_(other.looks_),
      formats_(other.formats_),
      part_counter_(other.part_counter_),
      rel_counter_(other.rel_counter_) {
    // A sheet's entry points into the workbook tree, so it is moved to the matching node of the
    // new tree; taking over the pointer would tie this object to the other one's memory.
    sheets_.reserve(other.sheets_.size());
    for (const Sheet& s : other.sheets_)
        sheets_.push_back({s.name, counterpart(s.entry, *workbook_), s.part, s.type, copy_of(s.doc)});
}

// A missing view or attribute means the first sheet. Text that is no number becomes
// sheets_.size(), which is out of range, and so meets the same error as an index that is too
// large.
std::size_t Workbook::active() const {
    std::uint64_t tab = 0;
    if (xmlNodePtr view = xml::first_descendant(workbook_->root(), MAIN, "workbookView")) {
        const std::string given = xml::attribute(view, "activeTab");
        tab = given.empty() ? 0 : whole(given).value_or(sheets_.size());
    }
    if (tab >= sheets_.size()) throw InvalidContentError(label_ + ": 활성 시트를 찾을 수 없습니다");
    return static_cast<std::size_t>(tab);
}

// Parses the sheet at the first request and keeps the tree until flush, so the returned node and
// those beneath it are valid until then. An index out of range throws std::out_of_range.
xmlNodePtr Workbook::sheet(std::size_t i) {
    Sheet& s = sheets_.at(i);
    if (!s.doc) {
        const std::string where = label_ + "의 시트 '" + s.name + "'";
        if (s.type != "worksheet" || s.part.empty() || !pkg_.find(s.part))
            throw InvalidContentError(where + "은(는) 내용을 읽을 수 있는 워크시트가 아닙니다");
        xml::Document doc = parse(s.part);
        if (!xml::is(doc.root(), MAIN, "worksheet")) throw InvalidContentError(where + "은(는) 워크시트가 아닙니다");
        number_cells(doc.root(), where);
        // Stored after all checks, so a sheet that fails one stays unloaded and fails again at the
        // next request.
        s.doc = std::move(doc);
    }
    return s.doc->root();
}

// except names a sheet to pass over, such as the one being renamed; sheets_.size() passes over
// none. Names that differ just in the case of ASCII letters count as the same.
void Workbook::check_unique(std::string_view name, std::size_t except) const {
    for (std::size_t k = 0; k < sheets_.size(); ++k)
        if (k != except && fold(sheets_[k].name) == fold(name))
            throw InvalidContentError(label_ + ": 같은 이름의 시트가 이미 있습니다: " + std::string(name));
}

void Workbook::rename(std::size_t i, std::string_view name) {
    // Checked before anything changes, so a refused name leaves both the list and the workbook
    // tree as they were.
    check_unique(name, i);
    sheets_.at(i).name = std::string(name);
    xml::set_attribute(sheets_[i].entry, "name", name);
}

std::size_t Workbook::copy(std::size_t i, std::string_view name) {
    // Makes sure the tree is loaded. The copy is taken from the tree and not from the package's
    // bytes, so it includes edits that have not been flushed.
    sheet(i);
    check_unique(name, sheets_.size());
    const std::string source_part = sheets_[i].part;
    xml::Document doc = sheets_[i].doc->copy();
    xmlNodePtr ws = doc.root();
    detach_relationships(ws);
    for (xmlNodePtr v : xml::descendants(ws, MAIN, "sheetView")) unset(v, "tabSelected");  // one selected tab only
    for (xmlAttrPtr a = ws->properties; a;) {  // revision ids (xr:uid) must stay unique
        xmlAttrPtr next = a->next;
        // The local name is compared, so the prefix bound to the attribute does not matter.
        if (std::string_view(reinterpret_cast<const char*>(a->name)) == "uid") xmlRemoveProp(a);
        a = next;
    }

    // The first free names; the counters carry on from copy to copy.
    std::string part, id;
    // With sheet1.xml to sheet3.xml present and the counter at 0, the first copy becomes
    // sheet4.xml. The entry inserted further down makes the name taken for later copies.
    do part = folder_of(source_part) + "sheet" + std::to_string(++part_counter_) + ".xml";
    while (pkg_.find(part));
    const auto rels = xml::children(workbook_rels_->root(), PR, "Relationship");
    do id = "rId" + std::to_string(++rel_counter_);
    while (std::any_of(rels.begin(), rels.end(), [&](auto r) { return xml::attribute(r, "Id") == id; }));
    const std::string folder = folder_of(workbook_part_);
    xmlNodePtr rel = add(workbook_rels_->root(), "Relationship", "Id", id);
    xml::set_attribute(rel, "Type", std::string(R) + "/worksheet");
    // The reverse of resolve: inside the workbook's folder the target is relative, so
    // xl/worksheets/sheet4.xml becomes worksheets/sheet4.xml; elsewhere it starts with a slash.
    xml::set_attribute(rel, "Target", part.starts_with(folder) ? part.substr(folder.size()) : "/" + part);

    // Sheet ids need not follow the order of the sheets but must differ, so the new one is one
    // above the highest: ids 1, 7 and 3 give 8.
    std::uint64_t sheet_id = 0;
    for (const Sheet& s : sheets_) sheet_id = std::max(sheet_id, whole(xml::attribute(s.entry, "sheetId")).value_or(0));
    xmlNodePtr entry = add(sheets_.front().entry->parent, "sheet", "name", std::string(name));
    xml::set_attribute(entry, "sheetId", std::to_string(sheet_id + 1));
    const std::string r_ns(R);
    // The entry is already in the tree, so the search finds a prefix declared on an ancestor. When
    // there is none, r is declared on the root, where later copies find it.
    xmlNsPtr ns = xmlSearchNsByHref(entry->doc, entry, X(r_ns.c_str()));
    if (!ns) ns = xmlNewNs(workbook_->root(), X(r_ns.c_str()), X("r"));
    xmlNewNsProp(entry, ns, X("id"), X(id.c_str()));

    // Without the override the new part would fall under the default type for xml, and a reader
    // would not take it for a worksheet.
    xmlNodePtr override_ = add(types_->root(), "Override", "PartName", "/" + part);
    xml::set_attribute(override_, "ContentType", WORKSHEET_TYPE);

    // The new entry follows the last sheet's, with the source's metadata.
    std::set<std::string_view> sheet_parts;
    for (const Sheet& s : sheets_) sheet_parts.insert(s.part);
    std::size_t after = 0;
    for (std::size_t k = 0; k < pkg_.entries.size(); ++k)
        if (sheet_parts.count(pkg_.entries[k].name)) after = k;
    // Copied by value, since inserting into entries may move the element that find points to. The
    // data is still the source's and gives way to the new tree when the sheet is flushed; the
    // entry must exist by then, as flush looks it up by name.
    zip_package::Entry e = *pkg_.find(source_part);
    e.name = part;
    e.comment.clear();
    e.local_extra.clear();  // may hold the old name (Unicode path field)
    e.central_extra.clear();
    pkg_.entries.insert(pkg_.entries.begin() + static_cast<std::ptrdiff_t>(after + 1), std::move(e));

    sheets_.push_back({std::string(name), entry, part, "worksheet", std::move(doc)});
    return sheets_.size() - 1;
}

// order[k] is the present index of the sheet that goes to place k, and moved_to is the reverse
// map: order 2, 0, 1 gives moved_to 1, 2, 0. The value sheets_.size() marks a sheet without a
// place. A repeated index leaves some other sheet unplaced, so the count below finds repeats, gaps
// and indices out of range alike, before anything has changed.
void Workbook::reorder(const std::vector<std::size_t>& order) {
    std::vector<std::size_t> moved_to(sheets_.size(), sheets_.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        if (order.size() == sheets_.size() && order[k] < sheets_.size() && moved_to[order[k]] == sheets_.size())
            moved_to[order[k]] = k;
    if (order.size() != sheets_.size() || std::count(moved_to.begin(), moved_to.end(), sheets_.size()))
        throw std::invalid_argument("xlsx_edit::Workbook::reorder: not an order of the sheets");

    // Sheet indices in the workbook part: local names (print areas) and the book views.
    const auto remap = [&](xmlNodePtr node, const char* attribute) {
        const std::string given = xml::attribute(node, attribute);
        if (given.empty()) return;
        if (const auto i = whole(given); i && *i < sheets_.size())
            xml::set_attribute(node, attribute, std::to_string(moved_to[static_cast<std::size_t>(*i)]));
    };
    if (xmlNodePtr names = xml::first_descendant(workbook_->root(), MAIN, "definedNames"))
        for (xmlNodePtr n : xml::children(names, MAIN, "definedName")) remap(n, "localSheetId");
    for (xmlNodePtr view : xml::descendants(workbook_->root(), MAIN, "workbookView")) {
        remap(view, "activeTab");
        remap(view, "firstSheet");
    }

    // The parent is read before the entries are unlinked, as an unlinked node has none. Moving
    // each entry to the end in turn leaves them in the new order.
    xmlNodePtr list = sheets_.front().entry->parent;
    std::vector<Sheet> sorted;
    sorted.reserve(sheets_.size());
    for (std::size_t old : order) {
        xmlUnlinkNode(sheets_[old].entry);
        xmlAddChild(list, sheets_[old].entry);
        sorted.push_back(std::move(sheets_[old]));
    }
    sheets_ = std::move(sorted);
}

// The range goes into the formula as given, for example $A$1:$D$10. An existing print area of the
// sheet is overwritten, so repeated calls do not add a second one. The name is tied to the sheet
// by its index, which reorder updates.
void Workbook::set_print_area(std::size_t i, std::string_view range) {
    xmlNodePtr names = child(workbook_->root(), "definedNames", WORKBOOK);
    const std::string formula = quoted_sheet(sheets_.at(i).name) + "!" + std::string(range);
    for (xmlNodePtr n : xml::children(names, MAIN, "definedName"))
        if (xml::attribute(n, "name") == "_xlnm.Print_Area" && xml::attribute(n, "localSheetId") == std::to_string(i)) {
            xml::set_content(n, formula);
            return;
        }
    xmlNodePtr n = add(names, "definedName", "name", "_xlnm.Print_Area");
    xml::set_attribute(n, "localSheetId", std::to_string(i));
    xml::set_content(n, formula);
}

xmlNodePtr Workbook::styles_list(std::string_view local) { return child(styles_->root(), local, STYLES); }

// Indexes a style list on first use, from each element's markup to its position, which is the id
// that cells and formats refer to.
std::map<std::string, std::size_t>& Workbook::known_styles(xmlNodePtr list) {
    auto [it, fresh] = interned_.try_emplace(reinterpret_cast<const char*>(list->name));
    auto& known = it->second;
    if (fresh) {
        // i advances for repeated elements too, although emplace keeps the first of them, so the
        // numbers stay equal to the positions in the list.
        std::size_t i = 0;
        for (xmlNodePtr c = list->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE) known.emplace(markup(c), i++);  // the first of equals wins
    }
    return known;
}

// Builds the four indexes ahead of need; a Workbook copied after this call takes them along and
// does not have to serialize the lists again.
void Workbook::read_styles() {
    for (const char* list : {"fonts", "borders", "fills", "cellXfs"}) known_styles(styles_list(list));
}

// Returns the position of an element equal to candidate, adding it when there is none. It takes
// candidate over, either freeing it or linking it into the list, so callers must not touch it
// afterwards. An element must be complete before it is passed, as its markup is the key.
std::size_t Workbook::intern(xmlNodePtr list, xmlNodePtr candidate) {
    auto& known = known_styles(list);
    const std::string key = markup(candidate);
    if (const auto found = known.find(key); found != known.end()) {
        xmlFreeNode(candidate);
        return found->second;
    }
    // The position comes from the list and not from the size of the index, which is smaller when
    // the file holds repeated elements.
    const std::size_t index = element_count(list);
    xmlAddChild(list, candidate);
    known.emplace(key, index);
    xml::set_attribute(list, "count", std::to_string(index + 1));
    return index;
}

// Lays the look over the cell's present style and points the cell to the result. What the look
// leaves unset, such as a border without box, stays as in the present style. The outcome is
// remembered per pair of style and look, so further cells with the same pair cost a search and no
// new elements.
void Workbook::format(xmlNodePtr cell, const Look& look) {
    const auto style = xml::attribute_view(cell, "s");
    const std::uint64_t base = (style ? whole(*style) : whole(xml::attribute(cell, "s"))).value_or(0);
    // This runs for every cell written: a look is known by its place among those laid before.
    // The fields that tell looks apart most often are compared first.
    const auto same = [&](const Look& l) {
        return l.size == look.size && l.bold == look.bold && l.box == look.box && l.wrap == look.wrap &&
               l.number_format == look.number_format && l.fill == look.fill && l.horizontal == look.horizontal &&
               l.charset == look.charset && l.vertical == look.vertical && l.font == look.font && l.color == look.color;
    };
    const auto known = std::find_if(looks_.begin(), looks_.end(), same);
    const std::size_t look_id = static_cast<std::size_t>(known - looks_.begin());
    if (known == looks_.end()) looks_.push_back(look);
    const std::pair key{base, look_id};
    if (const auto done = formats_.find(key); done != formats_.end()) {
        xml::set_attribute(cell, "s", std::to_string(done->second));
        return;
    }
    xmlNodePtr xfs = styles_list("cellXfs");
    xmlNodePtr xf = nullptr;
    // A style number beyond the list has no record to start from, so a plain one with all ids 0 is
    // made.
    if (xmlNodePtr present = base < element_count(xfs) ? nth_element(xfs, static_cast<std::size_t>(base)) : nullptr) {
        xf = clone(present, xfs);
    } else {
        xf = new_element(xfs, "xf");
        for (const char* a : {"numFmtId", "fontId", "fillId", "borderId", "xfId"}) xml::set_attribute(xf, a, "0");
    }
    // The apply attribute marks the setting as this format's own.
    const auto use = [&](const char* id, std::size_t value, const char* apply) {
        xml::set_attribute(xf, id, std::to_string(value));
        xml::set_attribute(xf, apply, "1");
    };

    xmlNodePtr fonts = styles_list("fonts");
    // The children are added in one fixed order, so equal looks give equal markup and intern finds
    // the font again. The FF before a colour is full opacity.
    xmlNodePtr font = new_element(fonts, "font");
    if (look.bold) add(font, "b");
    add(font, "sz", "val", number_text(look.size));
    if (look.color) add(font, "color", "rgb", "FF" + *look.color);
    add(font, "name", "val", look.font);
    if (look.charset) add(font, "charset", "val", std::to_string(*look.charset));
    use("fontId", intern(fonts, font), "applyFont");

    if (look.box) {
        xmlNodePtr borders = styles_list("borders");
        xmlNodePtr border = new_element(borders, "border");
        for (const char* side : {"left", "right", "top", "bottom"}) add(add(border, side, "style", "thin"), "color", "rgb", "FF000000");
        add(border, "diagonal");
        use("borderId", intern(borders, border), "applyBorder");
    }
    // An unset fill keeps the present one, while an empty one writes the pattern none and so takes
    // a background away.
    if (look.fill) {
        xmlNodePtr fills = styles_list("fills");
        xmlNodePtr fill = new_element(fills, "fill");
        xmlNodePtr pattern = add(fill, "patternFill", "patternType", look.fill->empty() ? "none" : "solid");
        if (!look.fill->empty()) {
            add(pattern, "fgColor", "rgb", "FF" + *look.fill);
            add(pattern, "bgColor", "indexed", "64");
        }
        use("fillId", intern(fills, fill), "applyFill");
    }
    if (look.number_format) use("numFmtId", static_cast<std::size_t>(*look.number_format), "applyNumberFormat");
    // vertical and wrap take effect together with horizontal; without it the present alignment
    // stays whole. The old element is removed first, since a format holds just one.
    if (!look.horizontal.empty()) {
        for (xmlNodePtr a : xml::children(xf, MAIN, "alignment")) xml::remove(a);
        xmlNodePtr alignment = new_element(xf, "alignment");
        xml::set_attribute(alignment, "horizontal", look.horizontal);
        xml::set_attribute(alignment, "vertical", look.vertical);
        if (look.wrap) xml::set_attribute(alignment, "wrapText", "1");
        if (xf->children) xmlAddPrevSibling(xf->children, alignment);  // before protection
        else xmlAddChild(xf, alignment);
        xml::set_attribute(xf, "applyAlignment", "1");
    }
    // Done last, when the ids and the alignment are in place, because they are part of the key.
    const std::size_t index = intern(xfs, xf);
    formats_.emplace(key, index);
    xml::set_attribute(cell, "s", std::to_string(index));
}

// The chain lists the cells with formulas and would be stale after edits; spreadsheet programs
// build it anew when it is absent. Relationship, package entry and content type override go
// together, so that none of them points to a part that is gone.
void Workbook::drop_calc_chain() {
    for (xmlNodePtr r : relationships(*workbook_rels_, "calcChain")) {
        const std::string part = resolve(folder_of(workbook_part_), xml::attribute(r, "Target"));
        // A chain relationship may lead to a part this class writes itself; removing that entry
        // would leave save without a place for its data.
        const bool ours = part == workbook_part_ || part == workbook_rels_part_ || part == styles_part_ ||
                          part == "[Content_Types].xml" ||
                          std::any_of(sheets_.begin(), sheets_.end(), [&](const Sheet& s) { return s.part == part; });
        if (ours) continue;  // a broken link, not a chain
        xml::remove(r);
        std::erase_if(pkg_.entries, [&](const zip_package::Entry& e) { return e.name == part; });
        for (xmlNodePtr o : xml::children(types_->root(), CT, "Override"))
            if (xml::attribute(o, "PartName") == "/" + part) xml::remove(o);
    }
}

// Rewrites the list of titles from the present sheets. Named ranges drop out of it, so the heading
// pairs shrink to one: for three sheets the titles have size 3 and the pairs size 2, a heading and
// the number 3.
void Workbook::list_sheets_in_app_properties() {
    if (app_part_.empty() || !pkg_.find(app_part_)) return;
    xml::Document app = parse(app_part_);
    xmlNodePtr titles = xml::first_descendant(xml::first_descendant(app.root(), EP, "TitlesOfParts"), VT, "vector");
    if (!titles) return;
    const std::string count = std::to_string(sheets_.size());
    xml::clear_children(titles);
    xml::set_attribute(titles, "size", count);
    xml::set_attribute(titles, "baseType", "lpstr");
    for (const Sheet& s : sheets_) xml::set_content(add(titles, "lpstr"), s.name);
    // The heading pairs count the titles by kind; only worksheets are listed now.
    if (xmlNodePtr pairs = xml::first_descendant(xml::first_descendant(app.root(), EP, "HeadingPairs"), VT, "vector")) {
        // Read before the pairs are cleared, so the file keeps the heading in its own language.
        const xmlNodePtr first = xml::first_descendant(pairs, VT, "lpstr");
        const std::string heading = first ? xml::character_data(first) : "워크시트";
        xml::clear_children(pairs);
        xml::set_attribute(pairs, "size", "2");
        xml::set_attribute(pairs, "baseType", "variant");
        xml::set_content(add(add(pairs, "variant"), "lpstr"), heading);
        xml::set_content(add(add(pairs, "variant"), "i4"), count);
    }
    pkg_.find(app_part_)->data = app.dump();
}

// Writes the sheet's tree into its package entry and frees it, which ends the life of the nodes
// that sheet returned. A later call of sheet parses the new bytes. A sheet that was not loaded
// keeps its bytes untouched.
void Workbook::flush(std::size_t i) {
    Sheet& s = sheets_.at(i);
    if (!s.doc) return;
    update_dimension(s.doc->root());
    pkg_.find(s.part)->data = s.doc->dump();
    s.doc.reset();
}

// The order matters: dropping the calculation chain changes the relationships and content types,
// so it must precede their dumps. The package is moved out, so the Workbook must not be used for
// further edits or a second save.
zip_package::Package Workbook::save() {
    for (std::size_t i = 0; i < sheets_.size(); ++i) flush(i);
    drop_calc_chain();
    list_sheets_in_app_properties();
    pkg_.find(workbook_part_)->data = workbook_->dump();
    pkg_.find(workbook_rels_part_)->data = workbook_rels_->dump();
    pkg_.find("[Content_Types].xml")->data = types_->dump();
    pkg_.find(styles_part_)->data = styles_->dump();
    return std::move(pkg_);
}

}  // namespace kelvo::ooxml::xlsx_edit
