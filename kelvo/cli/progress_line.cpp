/*
 * Redraws a progress count over itself by starting each write with a carriage return. cells_ links
 * the methods: update records the widest line drawn, finish blanks that width, and zero means
 * nothing is on screen.
 */
#include "kelvo/cli/progress_line.h"

#include <algorithm>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "kelvo/format.h"

namespace kelvo::cli {

bool is_terminal(std::FILE* stream) {
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return ::isatty(::fileno(stream)) != 0;
#endif
}

ProgressLine::ProgressLine(std::FILE* stream, std::size_t total, bool shown)
    : stream_(stream), total_(total), shown_(shown) {}

void ProgressLine::update(std::size_t done) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    // The first shown call draws at once; later ones within 100 ms are dropped, not queued, so the
    // last count may not appear.
    if (cells_ != 0 && now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    const std::string line = "처리 중 " + std::to_string(done) + "/" + std::to_string(total_);
    const std::size_t cells = format::width(line);
    // A shorter line than the last one leaves no digits of it behind.
    const std::string text = "\r" + line + std::string(cells_ > cells ? cells_ - cells : 0, ' ');
    std::fwrite(text.data(), 1, text.size(), stream_);
    std::fflush(stream_);
    cells_ = std::max(cells_, cells);
}

void ProgressLine::finish() {
    if (!shown_ || cells_ == 0) return;
    const std::string text = "\r" + std::string(cells_, ' ') + "\r";
    std::fwrite(text.data(), 1, text.size(), stream_);
    std::fflush(stream_);
    // Makes a second finish, such as the destructor's, write nothing.
    cells_ = 0;
}

}  // namespace kelvo::cli
