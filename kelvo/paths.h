// File-system paths from and to UTF-8 text. Every text in the program is UTF-8; a path built
// from a narrow string would be read in the system's code page on Windows instead.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kelvo {

// The path a UTF-8 text names.
inline std::filesystem::path utf8_path(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// A path as UTF-8 text, for messages and the case file.
inline std::string path_text(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

}  // namespace kelvo
