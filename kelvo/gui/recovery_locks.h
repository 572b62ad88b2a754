// The recovery files' locks as lock files beside them (QLockFile): a lock whose program has
// ended is free, however recent; a running window's lock is never taken, however old.
#pragma once

#include <map>
#include <memory>

#include <QLockFile>

#include "kelvo/gui/recovery.h"

namespace kelvo::gui::window {

class FileLocks : public recovery::Locks {
public:
    bool hold(const std::filesystem::path& file) override;
    void release(const std::filesystem::path& file) override;
    bool is_free(const std::filesystem::path& file) override;
    // Removes the locks in `folder` that no running program holds and whose file is gone (a
    // program that ended before writing its first recovery file leaves its lock behind).
    void remove_orphans(const std::filesystem::path& folder);

private:
    std::map<std::filesystem::path, std::unique_ptr<QLockFile>> held_;
};

}  // namespace kelvo::gui::window
