#include "kelvo/ooxml/hwpx_edit.h"

#include <deque>
#include <mutex>
#include <system_error>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "kelvo/atomic_file.h"
#include "kelvo/paths.h"
#include "kelvo/text.h"

namespace kelvo::ooxml::hwpx_edit {

namespace fs = std::filesystem;

std::string text(const xmlNode* node) { return ::kelvo::text::trim(xml::character_data(node)); }

namespace {

// White space as text::trim counts it.
bool is_white_space(UChar32 c) { return c < 0x80 ? c == ' ' || (c >= '\t' && c <= '\r') : u_isUWhiteSpace(c); }

// Gives the character data beneath `node` in document order to `take`, piece by piece,
// while it asks for more (returns true).
template <class Take>
bool each_text(const xmlNode* node, const Take& take) {
    for (const xmlNode* c = node->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            if (c->content && !take(std::string_view(reinterpret_cast<const char*>(c->content)))) return false;
        } else if (c->type == XML_ELEMENT_NODE && !each_text(c, take)) {
            return false;
        }
    }
    return true;
}

// The last character of `s` is white space (or `s` is empty or not well-formed).
bool ends_in_white_space(std::string_view s) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    auto i = static_cast<int32_t>(s.size());
    if (i == 0) return true;
    UChar32 c;
    U8_PREV(p, 0, i, c);
    return c < 0 || is_white_space(c);
}

}  // namespace

bool text_starts_with(const xmlNode* node, std::string_view prefix) {
    // A prefix that ends in white space could reach into the white space that trimming drops.
    if (ends_in_white_space(prefix)) return starts_with(text(node), prefix);
    // The text from its first character that is no white space, as far as the prefix goes.
    std::string head;
    bool started = false, ill_formed = false;
    each_text(node, [&](std::string_view s) {
        if (!started) {
            const auto* p = reinterpret_cast<const uint8_t*>(s.data());
            const auto n = static_cast<int32_t>(s.size());
            int32_t i = 0;
            while (i < n && !started) {
                const int32_t at = i;
                UChar32 c;
                U8_NEXT(p, i, n, c);
                if (c < 0) {
                    ill_formed = true;
                    return false;
                }
                if (!is_white_space(c)) {
                    started = true;
                    s.remove_prefix(static_cast<std::size_t>(at));
                }
            }
            if (!started) return true;
        }
        head.append(s.substr(0, prefix.size() - head.size()));
        return head.size() < prefix.size() && prefix.starts_with(head);
    });
    // Text that is not well-formed is repaired by trimming: the whole text is compared then.
    if (ill_formed) return starts_with(text(node), prefix);
    return head == prefix;
}

void set_text(xmlNodePtr node, std::string_view value) {
    std::vector<xmlNodePtr> spans = xml::descendants(node, HP, "t");
    if (spans.empty()) {
        xmlNodePtr run = xml::first_descendant(node, HP, "run");
        if (!run) throw InvalidContentError("HWPX 문단에 텍스트 런이 없어 값을 넣을 수 없습니다");
        spans.push_back(xml::append_element(run, "t"));
    }
    // Tabs, line breaks and the text after them go with the old content.
    xml::set_content(spans.front(), value);
    for (size_t i = 1; i < spans.size(); ++i) xml::clear_children(spans[i]);
    for (xmlNodePtr cache : xml::descendants(node, HP, "linesegarray")) xml::remove(cache);
}

bool is_top_level(const xmlNode* paragraph) { return !xml::has_ancestor(paragraph, HP, "tc"); }

namespace {

// Visits the paragraphs under `node` outside table cells, in document order, until `visit`
// says to stop (true). A table cell's whole subtree is skipped: each paragraph in it is in a cell.
template <class Visit>
bool visit_top_level(xmlNodePtr node, const Visit& visit) {
    for (xmlNodePtr c = node->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE || xml::is(c, HP, "tc")) continue;
        if (xml::is(c, HP, "p") && visit(c)) return true;
        if (visit_top_level(c, visit)) return true;
    }
    return false;
}

bool inside_cell(const xmlNode* node) { return xml::is(node, HP, "tc") || xml::has_ancestor(node, HP, "tc"); }

}  // namespace

std::vector<xmlNodePtr> top_level_paragraphs(xmlNodePtr root) {
    std::vector<xmlNodePtr> out;
    if (root && !inside_cell(root)) visit_top_level(root, [&](xmlNodePtr p) {
        out.push_back(p);
        return false;
    });
    return out;
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

void replace_prefix(xmlNodePtr root, std::string_view prefix, std::string_view value) {
    // Each paragraph's text is read when it is reached, after earlier replacements.
    const bool found = root && !inside_cell(root) && visit_top_level(root, [&](xmlNodePtr p) {
        if (!text_starts_with(p, prefix)) return false;
        set_text(p, value);
        return true;
    });
    if (found) return;
    throw InvalidContentError("HWPX 원본에서 문단을 찾지 못했습니다: " + std::string(prefix));
}

void remove_from_paragraph(xmlNodePtr root, std::string_view prefix) {
    xmlNodePtr from = nullptr;
    for (xmlNodePtr p : xml::children(root, HP, "p")) {
        if (text_starts_with(p, prefix)) {
            from = p;
            break;
        }
    }
    if (!from) throw InvalidContentError("HWPX 원본의 특수운영직군 시작 위치를 찾지 못했습니다");
    while (from) {
        xmlNodePtr next = from->next;
        xml::remove(from);
        from = next;
    }
}

std::string date_ko(std::optional<Date> d) {
    if (!d) return "";
    return std::to_string(year_of(*d)) + ". " + std::to_string(month_of(*d)) + ". " + std::to_string(day_of(*d)) + ".";
}

std::string date_ko_hangul(std::optional<Date> d) {
    if (!d) return "";
    return std::to_string(year_of(*d)) + "년  " + std::to_string(month_of(*d)) + "월  " + std::to_string(day_of(*d)) + "일";
}

xml::Document parse_section(std::string_view bytes) {
    // A template's body is parsed once per process and copied for each document (a copy costs
    // a fraction of a parse). Kept behind one lock and never destroyed, like the templates.
    struct Parsed {
        std::string bytes;
        xml::Document doc;
    };
    static auto* const lock = new std::mutex;
    static auto* const parsed = new std::deque<Parsed>;
    const std::lock_guard guard(*lock);
    for (const Parsed& p : *parsed)
        if (p.bytes == bytes) return p.doc.copy();
    xml::Document doc = xml::Document::parse(bytes, "HWPX 본문(Contents/section0.xml)");
    xml::Document copy = doc.copy();
    parsed->push_back({std::string(bytes), std::move(doc)});
    if (parsed->size() > 8) parsed->pop_front();
    return copy;
}

std::string dump_section(const xml::Document& doc) { return doc.dump(); }

std::shared_ptr<const zip_package::Package> read_shared_template(const fs::path& source) {
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) throw MissingFileError("HWPX 원본을 찾을 수 없습니다: " + path_text(source));
    return zip_package::shared_template_bytes(kelvo::read_file(source), "HWPX 원본 " + path_text(source));
}

zip_package::Package read_template(const fs::path& source) { return *read_shared_template(source); }

const std::string& section_of(const zip_package::Package& pkg, const fs::path& source) {
    const zip_package::Entry* e = pkg.find(SECTION_ENTRY);
    if (!e) throw InvalidContentError("HWPX 원본에 본문(Contents/section0.xml)이 없습니다: " + path_text(source));
    return e->data;
}

fs::path write_filled_hwpx(const zip_package::Package& source, const fs::path& target, std::string_view section,
                           std::string_view preview) {
    const fs::path folder = target.parent_path();
    if (!folder.empty()) kelvo::create_folders(folder);
    zip_package::write(target, source, {{SECTION_ENTRY, section}, {PREVIEW_ENTRY, preview}});
    return target;
}

fs::path write_filled_hwpx(const fs::path& source, const fs::path& target, std::string_view section,
                           std::string_view preview) {
    return write_filled_hwpx(*read_shared_template(source), target, section, preview);
}

}  // namespace kelvo::ooxml::hwpx_edit
