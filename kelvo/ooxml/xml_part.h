// One XML part of a package (an HWPX section, a SpreadsheetML sheet) held in memory.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <libxml/tree.h>

namespace kelvo::ooxml::xml {

// Owns a parsed document; the nodes reached through it live as long as it does.
class Document {
public:
    // Parses `bytes` without network access, without entity substitution and without
    // loading any DTD; white-space-only text is kept. A document type declaration is
    // refused (the parts we read never carry one; refusing it rules out entity tricks).
    // `label` names the part in the InvalidContentError message.
    static Document parse(std::string_view bytes, std::string_view label);
    // A deep copy, as parsing this document's dump would give it. A parsed document may be
    // copied by several threads at once; a copy, and copies of it, belong to one thread.
    Document copy() const;

    xmlDocPtr doc() const { return doc_.get(); }
    xmlNodePtr root() const { return xmlDocGetRootElement(doc_.get()); }

    // The document as UTF-8 bytes: an XML declaration with version 1.0, encoding UTF-8
    // and standalone="yes", then the root element; non-ASCII written as characters.
    std::string dump() const;

private:
    struct Free {
        void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
    };
    explicit Document(xmlDocPtr d) : doc_(d) {}
    std::unique_ptr<xmlDoc, Free> doc_;
};

// True when `node` is an element with this namespace URI and local name.
bool is(const xmlNode* node, std::string_view ns, std::string_view local);

// Elements beneath `node` (not `node` itself) with this namespace and local name, in
// document order (an element before its descendants, siblings in file order).
std::vector<xmlNodePtr> descendants(xmlNodePtr node, std::string_view ns, std::string_view local);
// The first of them, or null.
xmlNodePtr first_descendant(xmlNodePtr node, std::string_view ns, std::string_view local);
// Direct children with this namespace and local name, in order.
std::vector<xmlNodePtr> children(xmlNodePtr node, std::string_view ns, std::string_view local);
// True when some ancestor of `node` has this namespace and local name.
bool has_ancestor(const xmlNode* node, std::string_view ns, std::string_view local);

// All character data beneath `node` in document order, joined (untrimmed).
std::string character_data(const xmlNode* node);
// Replaces every child of `element` by one text node holding `value` taken literally
// (no entity parsing); characters XML 1.0 forbids are dropped, ill-formed UTF-8 repaired.
void set_content(xmlNodePtr element, std::string_view value);
// Removes every child of `element`.
void clear_children(xmlNodePtr element);
// Unlinks and frees `node` with its subtree.
void remove(xmlNodePtr node);
// Sets (or adds) an attribute without a namespace.
void set_attribute(xmlNodePtr element, std::string_view name, std::string_view value);
std::string attribute(const xmlNode* element, std::string_view name);
// The same read in place, valid while the attribute stays: an absent attribute reads as
// empty; none when the value is not plain text (then `attribute` reads it).
std::optional<std::string_view> attribute_view(const xmlNode* element, std::string_view name);
// A new empty element appended as the last child of `parent`, in `parent`'s namespace.
xmlNodePtr append_element(xmlNodePtr parent, std::string_view local);

}  // namespace kelvo::ooxml::xml
