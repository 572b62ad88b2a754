// What differs between the platforms the tests run on (Linux, and Windows under Wine).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace kelvo_test {

// A path from UTF-8 text, and back. The narrow constructor of std::filesystem::path and its
// string() use other encodings on Windows, which garble Korean names there.
inline std::filesystem::path u8path(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}
inline std::string u8text(const std::filesystem::path& path) {
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

// A text with the platform's line breaks, as the case file is written (CR LF on Windows).
inline std::string platform_lines(std::string_view text) {
#ifdef _WIN32
    std::string out;
    for (char ch : text) {
        if (ch == '\n') out += '\r';
        out += ch;
    }
    return out;
#else
    return std::string(text);
#endif
}

}  // namespace kelvo_test

// Tests that run the tool through a POSIX shell. On Windows the tool is checked instead
// against the Linux build by tests/windows/check_tool.py (same arguments, same outputs).
#ifdef _WIN32
#define KELVO_SKIP_SHELL_RUNS_ON_WINDOWS() \
    GTEST_SKIP() << "the tool under Wine is checked by tests/windows/check_tool.py"
#else
#define KELVO_SKIP_SHELL_RUNS_ON_WINDOWS() static_cast<void>(0)
#endif
