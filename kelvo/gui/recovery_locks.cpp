#include "kelvo/gui/recovery_locks.h"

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

}  // namespace kelvo::gui::window
