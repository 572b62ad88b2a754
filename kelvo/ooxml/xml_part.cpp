/*
 * Wraps libxml2's tree so that callers can parse a part, search it, edit it in place and write it
 * out again. Parsing hands the finished tree to a Document that owns it, and the free functions
 * then work on raw node pointers into that tree, which stay valid only while the Document and the
 * node itself exist. Searches go through one element test that needs both namespace URI and local
 * name to match, while the attribute functions look only at attributes without a namespace. Edits
 * allocate nodes in the element's own document, so the tree frees them with the rest.
 */
#include "kelvo/ooxml/xml_part.h"

#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include <libxml/parser.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlerror.h>
#include <unicode/utf8.h>

#include "kelvo/ooxml/errors.h"
#include "kelvo/text.h"

namespace kelvo::ooxml::xml {

namespace {

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
// A null pointer becomes an empty string, which is how an absent attribute ends up as "" in
// attribute().
std::string S(const xmlChar* s) { return s ? std::string(reinterpret_cast<const char*>(s)) : std::string(); }

// `s` equals the NUL-terminated `z` (read no further than needed).
bool equals(std::string_view s, const xmlChar* z) {
    for (const char ch : s)
        if (static_cast<char>(*z++) != ch || ch == '\0') return false;
    // All of `s` has matched by now, so `z` must end here too: "ab" against "abc" stops at 'c' and
    // is unequal. A shorter `z` fails inside the loop at its terminator, before anything past it
    // is read.
    return *z == 0;
}

bool matches(const xmlNode* n, std::string_view ns, std::string_view local) {
    // An element without a namespace never matches, even when `ns` is empty.
    if (!n || n->type != XML_ELEMENT_NODE || !n->ns || !n->ns->href) return false;
    if (static_cast<char>(n->name[0]) != (local.empty() ? '\0' : local[0])) return false;  // most differ at once
    return local == reinterpret_cast<const char*>(n->name) && ns == reinterpret_cast<const char*>(n->ns->href);
}

// Walks depth first, adding an element before its descendants, so `out` is in document order. A
// match is searched as well, so nested matches are all found unless `first_only` is set.
void collect(xmlNodePtr node, std::string_view ns, std::string_view local, std::vector<xmlNodePtr>& out, bool first_only) {
    for (xmlNodePtr c = node->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (matches(c, ns, local)) {
            out.push_back(c);
            if (first_only) return;
        }
        collect(c, ns, local, out, first_only);
        // The return after a match leaves only the innermost call; this check carries the stop up
        // through the outer ones.
        if (first_only && !out.empty()) return;
    }
}

// Recurses through elements and joins their text and CDATA in document order; other node kinds,
// such as comments and processing instructions, add nothing.
void append_data(const xmlNode* node, std::string& out) {
    for (const xmlNode* c = node->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            if (c->content) out += reinterpret_cast<const char*>(c->content);
        } else if (c->type == XML_ELEMENT_NODE) {
            append_data(c, out);
        }
    }
}

// Characters that XML 1.0 allows in content.
bool allowed(char32_t c) {
    if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

// Set while this thread parses: whether a document type declaration was met.
thread_local bool* doctype_met = nullptr;

// Stops the parser at a document type declaration, before any entity is declared.
void refuse_doctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    // The callback gets only the parser context, so the finding travels through the thread-local
    // pointer to the flag on parse()'s stack.
    if (doctype_met) *doctype_met = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
}

}  // namespace

Document Document::parse(std::string_view bytes, std::string_view label) {
    const std::string where(label);
    // libxml2 takes the length as an int, so a larger input has to be refused before the cast
    // below.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) throw InvalidContentError(where + "이(가) 너무 큽니다");
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) throw std::bad_alloc();
    ctxt->sax->internalSubset = refuse_doctype;
    // No NOENT (entities stay unexpanded), no DTDLOAD/DTDATTR, no NOBLANKS (blank text is content).
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    bool doctype = false;
    doctype_met = &doctype;
    xmlDocPtr d = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options);
    // Cleared at once, because the flag it points to dies with this call.
    doctype_met = nullptr;
    int line = 0;
    // The error record belongs to the parser context, so the line number is copied out before the
    // context is freed.
    if (const xmlError* e = xmlCtxtGetLastError(ctxt); e && e->level >= XML_ERR_ERROR) line = e->line;
    const bool well_formed = d && ctxt->wellFormed;
    xmlFreeParserCtxt(ctxt);
    // Takes ownership before the checks, so that a tree is freed on either throw.
    Document doc(d);
    // Tested first: a stopped parse also counts as not well-formed and would otherwise get the
    // general message.
    if (doctype) throw InvalidContentError(where + "에 문서형 선언(DOCTYPE)이 있어 읽지 않습니다");
    if (!well_formed || !doc.root()) {
        std::string msg = where + "의 XML 형식이 올바르지 않습니다";
        if (line > 0) msg += " (" + std::to_string(line) + "행)";
        throw InvalidContentError(msg);
    }
    return doc;
}

Document Document::copy() const {
    // A recursive copy without a dictionary: it shares nothing with the parsed document,
    // which other threads may be copying at the same time.
    xmlDocPtr d = xmlCopyDoc(doc_.get(), 1);
    if (!d) throw std::bad_alloc();
    return Document(d);
}

std::string Document::dump() const {
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer) throw std::bad_alloc();
    const std::unique_ptr<xmlBuffer, void (*)(xmlBufferPtr)> owned(buffer, xmlBufferFree);
    // The declaration is ours (the document's own version and standalone flag are left as
    // they are); libxml2 writes the rest, non-ASCII as characters.
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
    if (!save) throw std::bad_alloc();
    const long written = xmlSaveDoc(save, doc_.get());
    // Closing flushes the pending output into the buffer, so the content may be read only
    // afterwards. It stands first in the condition so that the save context is released even when
    // writing failed.
    if (xmlSaveClose(save) < 0 || written < 0) throw std::runtime_error("XML 문서를 쓰지 못했습니다");
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    out.append(reinterpret_cast<const char*>(xmlBufferContent(buffer)), static_cast<std::size_t>(xmlBufferLength(buffer)));
    return out;
}

bool is(const xmlNode* node, std::string_view ns, std::string_view local) { return matches(node, ns, local); }

std::vector<xmlNodePtr> descendants(xmlNodePtr node, std::string_view ns, std::string_view local) {
    std::vector<xmlNodePtr> out;
    if (node) collect(node, ns, local, out, false);
    return out;
}

// Stops the walk at the first match, so it costs less than taking the front of descendants().
xmlNodePtr first_descendant(xmlNodePtr node, std::string_view ns, std::string_view local) {
    std::vector<xmlNodePtr> out;
    if (node) collect(node, ns, local, out, true);
    return out.empty() ? nullptr : out.front();
}

std::vector<xmlNodePtr> children(xmlNodePtr node, std::string_view ns, std::string_view local) {
    std::vector<xmlNodePtr> out;
    for (xmlNodePtr c = node ? node->children : nullptr; c; c = c->next)
        if (matches(c, ns, local)) out.push_back(c);
    return out;
}

// Starts at the parent, so `node` itself does not count. The document node at the top is not an
// element and never matches.
bool has_ancestor(const xmlNode* node, std::string_view ns, std::string_view local) {
    for (const xmlNode* p = node ? node->parent : nullptr; p; p = p->parent)
        if (matches(p, ns, local)) return true;
    return false;
}

std::string character_data(const xmlNode* node) {
    std::string out;
    if (node) append_data(node, out);
    return out;
}

// Takes the first child each time, since remove() unlinks it and moves the next one to the front.
void clear_children(xmlNodePtr element) {
    while (element->children) remove(element->children);
}

// `value` must not point into the element's present text, which is freed before `value` is read.
void set_content(xmlNodePtr element, std::string_view value) {
    clear_children(element);
    // Well-formed text of allowed characters only (nearly always) is taken as it is.
    const auto* p = reinterpret_cast<const uint8_t*>(value.data());
    const auto n = static_cast<int32_t>(value.size());
    bool as_is = value.size() <= static_cast<std::size_t>(INT_MAX);
    for (int32_t i = 0; as_is && i < n;) {
        UChar32 c;
        U8_NEXT(p, i, n, c);
        // U8_NEXT gives a negative value for ill-formed UTF-8, which ends the scan just as a
        // forbidden character does. "a", 0x0B, "b" therefore takes the slower path below and is
        // stored as "ab".
        as_is = c >= 0 && allowed(static_cast<char32_t>(c));
    }
    if (as_is) {
        // An empty value leaves the element with no children at all, not with an empty text node.
        if (value.empty()) return;
        xmlNodePtr t = xmlNewDocTextLen(element->doc, reinterpret_cast<const xmlChar*>(value.data()), n);
        if (!t) throw std::bad_alloc();
        xmlAddChild(element, t);
        return;
    }
    std::u32string kept;
    for (char32_t c : text::decode(value))
        if (allowed(c)) kept.push_back(c);
    if (kept.empty()) return;
    const std::string clean = text::encode(kept);
    // A text node takes its content literally; the serialiser escapes it.
    xmlNodePtr t = xmlNewDocTextLen(element->doc, X(clean.c_str()), static_cast<int>(clean.size()));
    if (!t) throw std::bad_alloc();
    xmlAddChild(element, t);
}

// Unlinks first, since freeing alone would leave the parent and siblings pointing at freed memory.
// Every pointer into the subtree is dead afterwards, including nested matches in a list from
// descendants().
void remove(xmlNodePtr node) {
    xmlUnlinkNode(node);
    xmlFreeNode(node);
}

void set_attribute(xmlNodePtr element, std::string_view name, std::string_view value) {
    // An attribute that has the value already stays as it is (the common case when a copied
    // sheet is written again).
    for (const xmlAttr* a = element->properties; a; a = a->next) {
        if (a->ns || name != reinterpret_cast<const char*>(a->name)) continue;
        const xmlNode* v = a->children;
        if (v && !v->next && v->type == XML_TEXT_NODE && v->content && value == reinterpret_cast<const char*>(v->content))
            return;
        break;
    }
    // The copies supply the terminating NUL that libxml2 needs and a view lacks. They also keep
    // `value` intact if it points at the old attribute text, which xmlSetProp frees.
    const std::string n(name), v(value);
    xmlSetProp(element, X(n.c_str()), X(v.c_str()));
}

std::optional<std::string_view> attribute_view(const xmlNode* element, std::string_view name) {
    for (const xmlAttr* a = element->properties; a; a = a->next) {
        if (a->ns || !equals(name, a->name)) continue;
        const xmlNode* v = a->children;
        // An attribute written as name="" may have no child node; it reads as empty, like an
        // absent one.
        if (!v) return std::string_view();
        if (!v->next && v->type == XML_TEXT_NODE) return v->content ? reinterpret_cast<const char*>(v->content) : "";
        // Several child nodes, or one that is not text, offer no single run of characters to point
        // at.
        return std::nullopt;
    }
    return std::string_view();
}

std::string attribute(const xmlNode* element, std::string_view name) {
    // The common case, read in place: the attribute is there, its value one text node.
    for (const xmlAttr* a = element->properties; a; a = a->next) {
        if (a->ns || name != reinterpret_cast<const char*>(a->name)) continue;
        const xmlNode* v = a->children;
        if (v && !v->next && v->type == XML_TEXT_NODE && v->content) return reinterpret_cast<const char*>(v->content);
        break;
    }
    const std::string n(name);
    // Handles what the loop could not read in place: libxml2 joins the value's nodes into a new
    // string, which must be released with xmlFree once copied.
    xmlChar* v = xmlGetNoNsProp(element, X(n.c_str()));
    std::string out = S(v);
    if (v) xmlFree(v);
    return out;
}

xmlNodePtr append_element(xmlNodePtr parent, std::string_view local) {
    const std::string l(local);
    // Shares the parent's namespace pointer, so no new declaration is written and is() finds the
    // element under the same URI.
    xmlNodePtr n = xmlNewDocNode(parent->doc, parent->ns, X(l.c_str()), nullptr);
    if (!n) throw std::bad_alloc();
    xmlAddChild(parent, n);
    return n;
}

}  // namespace kelvo::ooxml::xml
