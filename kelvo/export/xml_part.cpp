#include "kelvo/export/xml_part.h"

#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include <libxml/dict.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <unicode/utf8.h>

#include "kelvo/export/errors.h"
#include "kelvo/export/xml_escape.h"
#include "kelvo/text.h"

namespace kelvo::exports::xml {

namespace {

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
std::string S(const xmlChar* s) { return s ? std::string(reinterpret_cast<const char*>(s)) : std::string(); }

// `s` equals the NUL-terminated `z` (read no further than needed).
bool equals(std::string_view s, const xmlChar* z) {
    for (const char ch : s)
        if (static_cast<char>(*z++) != ch || ch == '\0') return false;
    return *z == 0;
}

bool matches(const xmlNode* n, std::string_view ns, std::string_view local) {
    if (!n || n->type != XML_ELEMENT_NODE || !n->ns || !n->ns->href) return false;
    if (static_cast<char>(n->name[0]) != (local.empty() ? '\0' : local[0])) return false;  // most differ at once
    return local == reinterpret_cast<const char*>(n->name) && ns == reinterpret_cast<const char*>(n->ns->href);
}

void collect(xmlNodePtr node, std::string_view ns, std::string_view local, std::vector<xmlNodePtr>& out, bool first_only) {
    for (xmlNodePtr c = node->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (matches(c, ns, local)) {
            out.push_back(c);
            if (first_only) return;
        }
        collect(c, ns, local, out, first_only);
        if (first_only && !out.empty()) return;
    }
}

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

// Stops the parser at a document type declaration, before any entity is declared.
void refuse_doctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    ctxt->_private = ctxt;
    xmlStopParser(ctxt);
}

// The serialiser's own output for the trees our parts hold (elements, text, comments,
// processing instructions), byte for byte what xmlDocDumpMemoryEnc writes with the UTF-8
// encoding, without its output buffers and encoder: text escapes < > & and CR, attribute
// values also " and tab and line feed, and everything else, non-ASCII included, is copied.
// Anything rarer (CDATA, entity references, a document type, unescaped text) makes it give
// up, and libxml2 writes the document instead.
class PlainWriter {
public:
    PlainWriter(xmlDocPtr doc, std::string& out) : doc_(doc), out_(out) {}

    bool document() {
        if (doc_->type != XML_DOCUMENT_NODE || doc_->intSubset || doc_->extSubset) return false;
        out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
        for (xmlNodePtr c = doc_->children; c; c = c->next) {
            if (!node(c)) return false;
            out_ += '\n';
        }
        return true;
    }

private:
    void raw(const xmlChar* s) {
        if (s) out_.append(reinterpret_cast<const char*>(s));
    }

    void qualified(const xmlNs* ns, const xmlChar* name) {
        if (ns && ns->prefix) {
            raw(ns->prefix);
            out_ += ':';
        }
        raw(name);
    }

    void text(const xmlChar* s) { xml_escape::append_text(out_, reinterpret_cast<const char*>(s)); }
    void attribute_text(const xmlChar* s) { xml_escape::append_attribute(out_, reinterpret_cast<const char*>(s)); }

    bool element(xmlNodePtr e) {
        out_ += '<';
        qualified(e->ns, e->name);
        for (const xmlNs* ns = e->nsDef; ns; ns = ns->next) {
            if (ns->type != XML_LOCAL_NAMESPACE || !ns->href) continue;
            if (ns->prefix && std::strcmp(reinterpret_cast<const char*>(ns->prefix), "xml") == 0) continue;
            if (std::strchr(reinterpret_cast<const char*>(ns->href), '"')) return false;  // quoted otherwise
            out_ += ns->prefix ? " xmlns:" : " xmlns";
            raw(ns->prefix);
            out_ += "=\"";
            raw(ns->href);
            out_ += '"';
        }
        for (xmlAttrPtr a = e->properties; a; a = a->next) {
            // Attribute values are written raw only for a document whose encoding is set (the dump sets it).
            if (a->type != XML_ATTRIBUTE_NODE || a->doc != doc_) return false;
            out_ += ' ';
            qualified(a->ns, a->name);
            out_ += "=\"";
            for (xmlNodePtr v = a->children; v; v = v->next) {
                if (v->type != XML_TEXT_NODE) return false;
                if (v->content) attribute_text(v->content);
            }
            out_ += '"';
        }
        if (!e->children) {
            out_ += "/>";
            return true;
        }
        out_ += '>';
        for (xmlNodePtr c = e->children; c; c = c->next)
            if (!node(c)) return false;
        out_ += "</";
        qualified(e->ns, e->name);
        out_ += '>';
        return true;
    }

    bool node(xmlNodePtr n) {
        switch (n->type) {
            case XML_ELEMENT_NODE: return element(n);
            case XML_TEXT_NODE:
                if (n->name == xmlStringTextNoenc) return false;
                if (n->content) text(n->content);
                return true;
            case XML_COMMENT_NODE:
                if (n->content) {
                    out_ += "<!--";
                    raw(n->content);
                    out_ += "-->";
                }
                return true;
            case XML_PI_NODE:
                out_ += "<?";
                raw(n->name);
                if (n->content) {
                    out_ += ' ';
                    raw(n->content);
                }
                out_ += "?>";
                return true;
            default: return false;
        }
    }

    xmlDocPtr doc_;
    std::string& out_;
};

// Copies elements, text and attributes of text into another document with a dictionary, as
// xmlDocCopyNodeList does (namespaces found by prefix in the copy, names from its dictionary,
// text duplicated), without its general machinery. Anything else makes it give up: the caller
// frees what was made and lets libxml2 copy.
class TreeCopy {
public:
    explicit TreeCopy(xmlDocPtr to) : to_(to) {}

    // Appends copies of the children of `from` to `to` (an element, or the document).
    bool children(const xmlNode* from, xmlNodePtr to) {
        for (const xmlNode* c = from->children; c; c = c->next) {
            if (c->type == XML_TEXT_NODE) {
                if (c->name != xmlStringText) return false;
                append(to, text(c));
            } else if (c->type != XML_ELEMENT_NODE || !element(c, to)) {
                return false;
            }
        }
        return true;
    }

private:
    xmlNodePtr node(xmlElementType type) {
        auto* n = static_cast<xmlNodePtr>(xmlMalloc(sizeof(xmlNode)));
        if (!n) throw std::bad_alloc();
        std::memset(n, 0, sizeof(xmlNode));
        n->type = type;
        n->doc = to_;
        return n;
    }

    static void append(xmlNodePtr parent, xmlNodePtr n) {
        n->parent = parent;
        if (parent->last) {
            parent->last->next = n;
            n->prev = parent->last;
        } else {
            parent->children = n;
        }
        parent->last = n;
    }

    xmlNodePtr text(const xmlNode* from) {
        xmlNodePtr t = node(XML_TEXT_NODE);
        t->name = xmlStringText;
        if (from->content && !(t->content = xmlStrdup(from->content))) {
            xmlFree(t);
            throw std::bad_alloc();
        }
        return t;
    }

    const xmlChar* name(const xmlChar* n) {
        for (const auto& [from, to] : names_)
            if (from == n) return to;
        const xmlChar* kept = xmlDictOwns(to_->dict, n) == 1 ? n : xmlDictLookup(to_->dict, n, -1);
        if (!kept) throw std::bad_alloc();
        names_.emplace_back(n, kept);
        return kept;
    }

    // The declaration in scope at `at` in the copy for this prefix, as xmlSearchNs finds it
    // (the document's own for the xml prefix, made when first needed).
    xmlNsPtr in_scope(const xmlNs* ns, xmlNodePtr at) const {
        if (ns->prefix && xmlStrEqual(ns->prefix, X("xml"))) return xmlSearchNs(to_, at, ns->prefix);
        for (auto it = scope_.rbegin(); it != scope_.rend(); ++it)
            if (xmlStrEqual(it->first->prefix, ns->prefix)) return it->second;
        return nullptr;
    }

    bool element(const xmlNode* from, xmlNodePtr parent) {
        xmlNodePtr e = node(XML_ELEMENT_NODE);
        e->name = name(from->name);
        e->line = from->line;
        append(parent, e);
        const std::size_t outer = scope_.size();
        if (from->nsDef) {
            e->nsDef = xmlCopyNamespaceList(from->nsDef);
            if (!e->nsDef) throw std::bad_alloc();
            for (xmlNsPtr a = from->nsDef, b = e->nsDef; a && b; a = a->next, b = b->next) scope_.emplace_back(a, b);
        }
        if (from->ns && !(e->ns = in_scope(from->ns, e))) return false;
        xmlAttrPtr last = nullptr;
        for (const xmlAttr* a = from->properties; a; a = a->next) {
            if (a->type != XML_ATTRIBUTE_NODE || a->atype != 0) return false;  // ids are registered by libxml2
            auto* p = static_cast<xmlAttrPtr>(xmlMalloc(sizeof(xmlAttr)));
            if (!p) throw std::bad_alloc();
            std::memset(p, 0, sizeof(xmlAttr));
            p->type = XML_ATTRIBUTE_NODE;
            p->doc = to_;
            p->parent = e;
            p->name = name(a->name);
            if (last) {
                last->next = p;
                p->prev = last;
            } else {
                e->properties = p;
            }
            last = p;
            if (a->ns) {
                // An attribute keeps its namespace only where the prefix means the same there.
                p->ns = in_scope(a->ns, e);
                if (!p->ns || !xmlStrEqual(p->ns->href, a->ns->href)) return false;
                if (xmlStrEqual(a->name, X("id")) && xmlStrEqual(p->ns->prefix, X("xml"))) return false;  // registered by libxml2
            }
            for (const xmlNode* v = a->children; v; v = v->next) {
                if (v->type != XML_TEXT_NODE || v->name != xmlStringText) return false;
                append(reinterpret_cast<xmlNodePtr>(p), text(v));
            }
        }
        const bool done = children(from, e);
        scope_.resize(outer);
        return done;
    }

    xmlDocPtr to_;
    std::vector<std::pair<const xmlNs*, xmlNsPtr>> scope_;
    std::vector<std::pair<const xmlChar*, const xmlChar*>> names_;
};

bool write_plain_document(xmlDocPtr doc, std::string& out) {
    out.clear();
    const bool done = PlainWriter(doc, out).document();
    if (!done) out.clear();
    return done;
}

}  // namespace

Document Document::parse(std::string_view bytes, std::string_view label) {
    const std::string where(label);
    if (bytes.size() > static_cast<size_t>(INT_MAX)) throw InvalidContentError(where + "이(가) 너무 큽니다");
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) throw std::bad_alloc();
    ctxt->sax->internalSubset = refuse_doctype;
    // No NOENT (entities stay unexpanded), no DTDLOAD/DTDATTR, no NOBLANKS (blank text is content).
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr d = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options);
    int line = 0;
    if (const xmlError* e = xmlCtxtGetLastError(ctxt); e && e->level >= XML_ERR_ERROR) line = e->line;
    const bool well_formed = d && ctxt->wellFormed;
    const bool doctype = ctxt->_private != nullptr;
    xmlFreeParserCtxt(ctxt);
    Document doc(d);
    if (doctype) throw InvalidContentError(where + "에 문서형 선언(DOCTYPE)이 있어 읽지 않습니다");
    if (!well_formed || !doc.root()) {
        std::string msg = where + "의 XML 형식이 올바르지 않습니다";
        if (line > 0) msg += " (" + std::to_string(line) + "행)";
        throw InvalidContentError(msg);
    }
    return doc;
}

Document Document::copy() const {
    const xmlDocPtr from = doc_.get();
    if (!from->dict || from->intSubset || from->extSubset) {
        xmlDocPtr d = xmlCopyDoc(from, 1);
        if (!d) throw std::bad_alloc();
        return Document(d);
    }
    // As xmlCopyDoc, but the copy's names come from a dictionary instead of each being
    // allocated and freed again. A parsed document may be kept and copied by several threads:
    // its dictionary is only read, through a dictionary of the copy's own. A copy's dictionary
    // is its own thread's, and copies of it share it.
    Document out(xmlCopyDoc(from, 0));
    xmlDocPtr d = out.doc();
    if (!d) throw std::bad_alloc();
    if (own_dictionary_) {
        d->dict = from->dict;
        xmlDictReference(d->dict);
    } else {
        d->dict = xmlDictCreateSub(from->dict);
        if (!d->dict) throw std::bad_alloc();
    }
    out.own_dictionary_ = true;
    if (from->oldNs) d->oldNs = xmlCopyNamespaceList(from->oldNs);
    if (TreeCopy(d).children(reinterpret_cast<const xmlNode*>(from), reinterpret_cast<xmlNodePtr>(d))) return out;
    // Something only libxml2 copies: what was made goes, and libxml2 copies the whole tree.
    xmlFreeNodeList(d->children);
    d->children = d->last = nullptr;
    if (from->children) {
        xmlNodePtr list = xmlDocCopyNodeList(d, from->children);
        if (!list) throw std::bad_alloc();
        d->children = list;
        for (xmlNodePtr n = list; n; n = n->next) {
            n->parent = reinterpret_cast<xmlNodePtr>(d);
            d->last = n;
        }
    }
    return out;
}

std::string Document::dump() const {
    xmlDocPtr d = doc_.get();
    d->standalone = 1;
    if (d->version) xmlFree(const_cast<xmlChar*>(d->version));
    d->version = xmlStrdup(X("1.0"));
    if (std::string out; write_plain_document(d, out)) return out;
    xmlChar* buf = nullptr;
    int len = 0;
    xmlDocDumpMemoryEnc(d, &buf, &len, "UTF-8");
    if (!buf) throw std::bad_alloc();
    std::string out(reinterpret_cast<const char*>(buf), static_cast<size_t>(len));
    xmlFree(buf);
    return out;
}

bool is(const xmlNode* node, std::string_view ns, std::string_view local) { return matches(node, ns, local); }

std::vector<xmlNodePtr> descendants(xmlNodePtr node, std::string_view ns, std::string_view local) {
    std::vector<xmlNodePtr> out;
    if (node) collect(node, ns, local, out, false);
    return out;
}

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

void clear_children(xmlNodePtr element) {
    while (element->children) remove(element->children);
}

void set_content(xmlNodePtr element, std::string_view value) {
    clear_children(element);
    // Well-formed text of allowed characters only (nearly always) is taken as it is.
    const auto* p = reinterpret_cast<const uint8_t*>(value.data());
    const auto n = static_cast<int32_t>(value.size());
    bool as_is = value.size() <= static_cast<std::size_t>(INT_MAX);
    for (int32_t i = 0; as_is && i < n;) {
        UChar32 c;
        U8_NEXT(p, i, n, c);
        as_is = c >= 0 && allowed(static_cast<char32_t>(c));
    }
    if (as_is) {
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
    const std::string n(name), v(value);
    xmlSetProp(element, X(n.c_str()), X(v.c_str()));
}

std::optional<std::string_view> attribute_view(const xmlNode* element, std::string_view name) {
    for (const xmlAttr* a = element->properties; a; a = a->next) {
        if (a->ns || !equals(name, a->name)) continue;
        const xmlNode* v = a->children;
        if (!v) return std::string_view();
        if (!v->next && v->type == XML_TEXT_NODE) return v->content ? reinterpret_cast<const char*>(v->content) : "";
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
    xmlChar* v = xmlGetNoNsProp(element, X(n.c_str()));
    std::string out = S(v);
    if (v) xmlFree(v);
    return out;
}

xmlNodePtr append_element(xmlNodePtr parent, std::string_view local) {
    const std::string l(local);
    xmlNodePtr n = xmlNewDocNode(parent->doc, parent->ns, X(l.c_str()), nullptr);
    if (!n) throw std::bad_alloc();
    xmlAddChild(parent, n);
    return n;
}

}  // namespace kelvo::exports::xml
