// Packs a folder of readable SpreadsheetML sources into the .xlsx file the program ships.
//   kelvo_pack_xlsx SOURCE_FOLDER OUTPUT.xlsx
// The sources are indented and may carry comments; the package gets them as a
// spreadsheet program writes them: [Content_Types].xml first, then the package
// relationships, every entry deflated, no comments and no indentation between tags.
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <libxml/tree.h>

#include "kelvo/ooxml/xml_part.h"
#include "kelvo/ooxml/zip_package.h"
#include "templates/pack_sources.h"

namespace {

namespace fs = std::filesystem;
namespace xml = kelvo::ooxml::xml;
using kelvo::ooxml::zip_package::Entry;
using kelvo::ooxml::zip_package::Package;

int rank(const std::string& name) {
    if (name == "[Content_Types].xml") return 0;
    if (name == "_rels/.rels") return 1;
    return 2;
}

bool blank(const xmlChar* s) {
    for (; s && *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
    return true;
}

bool has_element_child(xmlNodePtr node) {
    for (xmlNodePtr c = node->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) return true;
    return false;
}

// Drops comments, and blank text between elements (indentation). Blank text alone in an
// element (a cell text of spaces) is content and stays.
void strip_layout(xmlNodePtr node) {
    const bool mixed = has_element_child(node);
    for (xmlNodePtr c = node->children; c;) {
        xmlNodePtr next = c->next;
        if (c->type == XML_COMMENT_NODE || (c->type == XML_TEXT_NODE && mixed && blank(c->content)))
            xml::remove(c);
        else if (c->type == XML_ELEMENT_NODE)
            strip_layout(c);
        c = next;
    }
}

std::string pack_xml(const std::string& source, const std::string& name) {
    xml::Document doc = xml::Document::parse(source, name);
    strip_layout(reinterpret_cast<xmlNodePtr>(doc.doc()));
    return doc.dump();
}

}  // namespace

int main(int argc, char** argv) {
    return kelvo_pack::run(argc, argv, "kelvo_pack_xlsx", "xlsx", [](const fs::path& folder) {
        std::vector<std::string> names = kelvo_pack::source_names(folder);
        std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
            return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
        });
        if (names.empty() || names.front() != "[Content_Types].xml") throw std::runtime_error("[Content_Types].xml is missing");

        Package pkg;
        for (const auto& name : names) {
            Entry e;
            e.name = name;
            e.mtime = kelvo_pack::dos_epoch();
            e.method = 8;
            e.data = kelvo_pack::read_source(folder, name);
            if (name.ends_with(".xml") || name.ends_with(".rels")) e.data = pack_xml(e.data, name);
            pkg.entries.push_back(std::move(e));
        }
        return pkg;
    });
}
