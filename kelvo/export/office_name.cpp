/*
 * Puts the education office of the standard in use into a document's text spans, in place of the
 * one the forms were written for. Text nodes are handled one at a time, and a paragraph loses its
 * stored line layout only when text in it changed.
 */
#include "kelvo/export/office_name.h"

#include "kelvo/ooxml/hwpx_edit.h"
#include "kelvo/ooxml/xml_part.h"
#include "kelvo/rules/standard.h"

namespace kelvo::exports::office_name {

namespace hc = ooxml::hwpx_edit;
namespace xml = ooxml::xml;

std::string in_use() {
    const std::string& office = rules::standard::current().education_office;
    return office.empty() ? std::string(FORMS_OFFICE) : office;
}

namespace {

// `s` with every FORMS_OFFICE replaced by `office`; whether anything changed.
bool renamed(std::string& s, const std::string& office) {
    bool changed = false;
    // The search goes on behind the inserted name, so an office whose own name contains
    // FORMS_OFFICE is not replaced again without end.
    for (std::size_t at = s.find(FORMS_OFFICE); at != std::string::npos; at = s.find(FORMS_OFFICE, at + office.size())) {
        s.replace(at, FORMS_OFFICE.size(), office);
        changed = true;
    }
    return changed;
}

}  // namespace

void rename_in(xmlNodePtr root) {
    const std::string office = in_use();
    if (office == FORMS_OFFICE) return;
    for (xmlNodePtr span : xml::descendants(root, hc::HP, "t")) {
        bool changed = false;
        // Text beside a span's tabs and line breaks: each piece on its own.
        for (xmlNodePtr piece = span->children; piece; piece = piece->next) {
            if (piece->type != XML_TEXT_NODE || !piece->content) continue;
            std::string s(reinterpret_cast<const char*>(piece->content));
            if (!renamed(s, office)) continue;
            xmlNodeSetContentLen(piece, reinterpret_cast<const xmlChar*>(s.data()), static_cast<int>(s.size()));
            changed = true;
        }
        if (!changed) continue;
        // The line segments were stored for the old text and no longer fit once the name differs
        // in length.
        xmlNodePtr paragraph = span->parent;
        while (paragraph && !xml::is(paragraph, hc::HP, "p")) paragraph = paragraph->parent;
        if (paragraph)
            for (xmlNodePtr cache : xml::children(paragraph, hc::HP, "linesegarray")) xml::remove(cache);
    }
}

}  // namespace kelvo::exports::office_name
