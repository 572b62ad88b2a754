// Packs a folder of readable HWPX sources into the .hwpx file the program ships.
//   kelvo_pack_hwpx SOURCE_FOLDER OUTPUT.hwpx
// The sources are indented and may carry comments; the package gets them as a word
// processor writes them: entries in its order, `mimetype` first and stored, no
// indentation between tags, paragraph-shape ids without gaps, list counts that match.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <libxml/tree.h>

#include "kelvo/ooxml/errors.h"
#include "kelvo/ooxml/xml_part.h"
#include "kelvo/ooxml/zip_package.h"
#include "templates/pack_sources.h"

namespace {

namespace fs = std::filesystem;
namespace xml = kelvo::ooxml::xml;
using kelvo::ooxml::zip_package::Entry;
using kelvo::ooxml::zip_package::Package;

constexpr const char* HP = "http://www.hancom.co.kr/hwpml/2011/paragraph";
constexpr const char* HH = "http://www.hancom.co.kr/hwpml/2011/head";

// The order in which the word processor writes a package; pictures follow the header.
const std::vector<std::string> ORDER = {
    "mimetype", "version.xml", "Contents/header.xml", "BinData/", "Contents/section0.xml", "Preview/PrvText.txt",
    "settings.xml", "Preview/PrvImage.png", "META-INF/container.rdf", "Contents/content.hpf",
    "META-INF/container.xml", "META-INF/manifest.xml",
};

size_t rank(const std::string& name) {
    for (size_t i = 0; i < ORDER.size(); ++i)
        if (name == ORDER[i] || (ORDER[i].back() == '/' && name.starts_with(ORDER[i]))) return i;
    return ORDER.size();
}

bool blank(const xmlChar* s) {
    for (; s && *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
    return true;
}

// Drops comments and the indentation between tags; text inside hp:t is content and stays.
void strip_layout(xmlNodePtr node) {
    for (xmlNodePtr c = node->children; c;) {
        xmlNodePtr next = c->next;
        if (c->type == XML_COMMENT_NODE) {
            xml::remove(c);
        } else if (c->type == XML_TEXT_NODE && blank(c->content) && !xml::is(node, HP, "t")) {
            xml::remove(c);
        } else if (c->type == XML_ELEMENT_NODE) {
            strip_layout(c);
        }
        c = next;
    }
}

size_t element_count(xmlNodePtr node) {
    size_t n = 0;
    for (xmlNodePtr c = node->children; c; c = c->next) n += c->type == XML_ELEMENT_NODE;
    return n;
}

// Readers treat a paragraph-shape reference as a position in the list, so the ids must
// run 0, 1, 2, ... without gaps: missing ids get copies of shape 0.
void fill_paragraph_shapes(xmlNodePtr root) {
    xmlNodePtr list = xml::first_descendant(root, HH, "paraProperties");
    if (!list) return;
    std::map<long, xmlNodePtr> by_id;
    for (xmlNodePtr p : xml::children(list, HH, "paraPr")) {
        by_id[std::stol(xml::attribute(p, "id"))] = p;
        xmlUnlinkNode(p);
    }
    if (!by_id.count(0)) throw std::runtime_error("paraPr id 0 is missing");
    const long last = by_id.rbegin()->first;
    for (long id = 0; id <= last; ++id) {
        xmlNodePtr p = by_id.count(id) ? by_id[id] : xmlDocCopyNode(by_id[0], root->doc, 1);
        if (!by_id.count(id)) xml::set_attribute(p, "id", std::to_string(id));
        xmlAddChild(list, p);
    }
}

void fix_counts(xmlNodePtr node) {
    for (xmlNodePtr c = node->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (xmlHasProp(c, reinterpret_cast<const xmlChar*>("itemCnt")))
            xml::set_attribute(c, "itemCnt", std::to_string(element_count(c)));
        if (xml::is(c, HH, "fontface")) xml::set_attribute(c, "fontCnt", std::to_string(element_count(c)));
        fix_counts(c);
    }
}

std::string pack_xml(const std::string& source, const std::string& name) {
    xml::Document doc = xml::Document::parse(source, name);
    for (xmlNodePtr c = doc.doc()->children; c;) {
        xmlNodePtr next = c->next;
        if (c->type == XML_COMMENT_NODE) xml::remove(c);
        c = next;
    }
    strip_layout(doc.root());
    if (name == "Contents/header.xml") {
        fill_paragraph_shapes(doc.root());
        fix_counts(doc.root());
    }
    return doc.dump();
}

std::string crlf(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    return kelvo_pack::run(argc, argv, "kelvo_pack_hwpx", "hwpx", [](const fs::path& folder) {
        std::vector<std::string> names = kelvo_pack::source_names(folder);
        for (const auto& name : names)
            if (rank(name) == ORDER.size()) throw std::runtime_error("not a known HWPX part: " + name);
        std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
            return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
        });
        if (names.empty() || names.front() != "mimetype") throw std::runtime_error("mimetype is missing");

        Package pkg;
        for (const auto& name : names) {
            Entry e;
            e.name = name;
            e.mtime = kelvo_pack::dos_epoch();
            e.opsys = 0;  // MS-DOS, as the word processor writes
            std::string data = kelvo_pack::read_source(folder, name);
            const bool is_xml = name.ends_with(".xml") || name.ends_with(".hpf") || name.ends_with(".rdf");
            if (name == "mimetype") data.erase(data.find_last_not_of(" \r\n\t") + 1);
            else if (is_xml) data = pack_xml(data, name);
            else if (name.ends_with(".txt")) data = crlf(data);
            e.data = std::move(data);
            e.method = (name == "mimetype" || name == "version.xml" || name.ends_with(".png")) ? 0 : 8;
            pkg.entries.push_back(std::move(e));
        }
        return pkg;
    });
}
