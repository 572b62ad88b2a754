/*
 * Finds the wage standard files to load, giving one list in which shipped files come before the
 * user's. files_in_use runs both folders through json_files, so they share one filter and one
 * order. A missing user folder adds nothing, but an empty shipped list throws.
 */
#include "kelvo/case/standards_folders.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "kelvo/data_dir.h"
#include "kelvo/paths.h"
#include "kelvo/types.h"

namespace kelvo::cases::standards_folders {

fs::path shipped_dir() { return data_dir() / "standards"; }

fs::path user_dir() {
    const fs::path user = user_folder(UserFolder::DATA);
    // Appending to an empty path would give the relative "standards", looked up in the working
    // directory.
    return user.empty() ? user : user / "standards";
}

std::vector<fs::path> json_files(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (folder.empty() || !fs::exists(folder, ec)) return out;
    fs::directory_iterator it(folder, ec);
    if (ec) throw ValidationError("임금 기준 폴더 \"" + path_text(folder) + "\"를 읽을 수 없습니다");
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) throw ValidationError("임금 기준 폴더 \"" + path_text(folder) + "\"를 읽을 수 없습니다");
        if (it->path().extension() == ".json" && !it->is_directory(ec)) out.push_back(it->path());
    }
    // Directory iteration has no set order; comparing UTF-8 bytes puts "10.json" before "2.json".
    std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().u8string() < b.filename().u8string();
    });
    return out;
}

std::vector<fs::path> files_in_use(std::size_t& first_user) {
    std::vector<fs::path> files = json_files(shipped_dir());
    if (files.empty()) throw ValidationError("기본 임금 기준 파일이 없습니다: \"" + path_text(shipped_dir()) + "\" (프로그램을 다시 설치하세요)");
    first_user = files.size();
    for (auto& f : json_files(user_dir())) files.push_back(std::move(f));
    return files;
}

}  // namespace kelvo::cases::standards_folders
