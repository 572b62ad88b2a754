// The theme part of a workbook written from scratch.
#pragma once

#include <string_view>

namespace kelvo::ooxml::xlsx_theme {

// xl/theme/theme1.xml, byte for byte.
extern const std::string_view THEME_XML;

}  // namespace kelvo::ooxml::xlsx_theme
