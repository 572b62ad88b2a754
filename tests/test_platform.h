// What differs between the platforms the tests run on (Linux, and Windows under Wine).
#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace kelvo_test {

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
