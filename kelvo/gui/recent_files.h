// The recent-files list of the 파일 menu: the cases last opened or saved, newest first.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace kelvo::gui {

inline constexpr std::size_t RECENT_LIMIT = 8;

class RecentFiles {
public:
    explicit RecentFiles(std::vector<std::filesystem::path> entries = {});

    const std::vector<std::filesystem::path>& entries() const { return entries_; }
    // Puts `file` first; the same file named otherwise is listed once; the oldest beyond the limit go.
    void add(const std::filesystem::path& file);
    void remove(const std::filesystem::path& file);
    void clear() { entries_.clear(); }

private:
    std::vector<std::filesystem::path> entries_;
};

// The message of a listed file that is no longer there.
std::string missing_recent_message(const std::filesystem::path& file);

}  // namespace kelvo::gui
