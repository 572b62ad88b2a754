// The one XML escaper of the writers that make XML text themselves: text content and
// attribute values as libxml2's serialiser writes them.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kelvo::ooxml::xml_escape {

namespace detail {

// The entity for each byte that needs one, else null.
using Entities = std::array<const char*, 256>;

constexpr Entities text_entities() {
    Entities e{};
    e['<'] = "&lt;";
    e['>'] = "&gt;";
    e['&'] = "&amp;";
    e['\r'] = "&#13;";
    return e;
}

constexpr Entities attribute_entities() {
    Entities e = text_entities();
    e['\n'] = "&#10;";
    e['\t'] = "&#9;";
    e['"'] = "&quot;";
    return e;
}

inline constexpr Entities TEXT = text_entities();
inline constexpr Entities ATTRIBUTE = attribute_entities();

inline void append(std::string& out, std::string_view s, const Entities& entities) {
    std::size_t done = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char* entity = entities[static_cast<unsigned char>(s[i])];
        if (!entity) continue;
        out.append(s.data() + done, i - done);
        out.append(entity);
        done = i + 1;
    }
    out.append(s.data() + done, s.size() - done);
}

}  // namespace detail

// Text content: <, >, & and the carriage return (which a reader would drop) as entities.
inline void append_text(std::string& out, std::string_view s) { detail::append(out, s, detail::TEXT); }

// An attribute value in double quotes: as text, and the quote, line feed and tab as well
// (a reader would turn the white space into plain spaces).
inline void append_attribute(std::string& out, std::string_view s) { detail::append(out, s, detail::ATTRIBUTE); }

}  // namespace kelvo::ooxml::xml_escape
