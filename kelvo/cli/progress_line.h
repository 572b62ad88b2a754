// A count of finished work on one terminal line, rewritten in place and cleared at the end.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>

namespace kelvo::cli {

// Whether `stream` is a terminal (a person watching), not a file or a pipe.
bool is_terminal(std::FILE* stream);

class ProgressLine {
public:
    // Writes "\r처리 중 DONE/TOTAL" to `stream` when `shown`; nothing at all otherwise.
    ProgressLine(std::FILE* stream, std::size_t total, bool shown);
    ~ProgressLine() { finish(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Shows the count; at most ten times a second, as a terminal cannot show more.
    void update(std::size_t done);
    // Blanks the line and returns the cursor to its start, so what follows starts clean.
    void finish();

private:
    std::FILE* stream_;
    std::size_t total_;
    bool shown_;
    std::size_t cells_ = 0;  // display width of the line on screen, 0 when none
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace kelvo::cli
