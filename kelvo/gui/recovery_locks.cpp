#include "kelvo/gui/recovery_locks.h"

#include <system_error>
#include <vector>

#include "kelvo/gui/helpers.h"

namespace kelvo::gui::window {

namespace {

std::unique_ptr<QLockFile> lock_of(const std::filesystem::path& file) {
    auto lock = std::make_unique<QLockFile>(from_path(file) + ".lock");
    // Only an ended program makes a lock stale: a window may run for days.
    lock->setStaleLockTime(0);
    return lock;
}

}  // namespace

bool FileLocks::hold(const std::filesystem::path& file) {
    auto lock = lock_of(file);
    if (!lock->tryLock(0)) return false;
    held_[file] = std::move(lock);
    return true;
}

void FileLocks::release(const std::filesystem::path& file) { held_.erase(file); }

bool FileLocks::is_free(const std::filesystem::path& file) {
    if (held_.count(file)) return false;
    auto lock = lock_of(file);
    if (!lock->tryLock(0)) return false;
    lock->unlock();
    return true;
}

void FileLocks::remove_orphans(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::vector<fs::path> orphans;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".lock") continue;
        const fs::path file = fs::path(it->path()).replace_extension();
        std::error_code missing;
        if (!fs::exists(file, missing) && !missing) orphans.push_back(file);
    }
    // Taking a free lock removes the ended program's file; letting it go removes ours.
    for (const auto& file : orphans) is_free(file);
}

}  // namespace kelvo::gui::window
