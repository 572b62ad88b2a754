#include "kelvo/gui/recent_files.h"

#include <algorithm>

#include "kelvo/atomic_file.h"
#include "kelvo/paths.h"

namespace kelvo::gui {

namespace fs = std::filesystem;

RecentFiles::RecentFiles(std::vector<fs::path> entries) {
    // Stored lists are read through add, so that a list edited by hand keeps the same rules.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (!it->empty()) add(*it);
}

void RecentFiles::add(const fs::path& file) {
    remove(file);
    entries_.insert(entries_.begin(), file);
    if (entries_.size() > RECENT_LIMIT) entries_.resize(RECENT_LIMIT);
}

void RecentFiles::remove(const fs::path& file) {
    std::erase_if(entries_, [&](const fs::path& p) { return p == file || same_file(p, file); });
}

std::string missing_recent_message(const fs::path& file) {
    return path_text(file) + "\n파일이 없어 최근 파일 목록에서 지웠습니다. 옮기거나 이름을 바꿨다면 [열기]로 여세요.";
}

}  // namespace kelvo::gui
