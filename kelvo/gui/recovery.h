// Autosave and recovery: while a window's input is unsaved, its pages' raw values are written
// regularly to a file of that window in the user's state folder, locked while the window runs.
// At start, the files no running window holds are what an ended program left: they are
// offered back. Nothing here knows Qt: the clock and the locks come in from outside.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kelvo/case/model.h"

namespace kelvo::gui::recovery {

using cases::model::Json;
using TimePoint = std::chrono::system_clock::time_point;
using Clock = std::function<TimePoint()>;

// How long unsaved input waits before it is written (and again after each write).
inline constexpr std::chrono::seconds INTERVAL{60};
// Older files are removed at start: they hold birth dates and addresses.
inline constexpr std::chrono::days MAX_AGE{30};
// A damaged file is renamed with this ending and kept.
inline constexpr const char* DAMAGED_SUFFIX = ".damaged";

// %LOCALAPPDATA%\kelvo\recovery, $XDG_STATE_HOME/kelvo/recovery or ~/.local/state/kelvo/recovery.
std::filesystem::path default_folder();

// The locks of the windows' files, one per file, held while a window runs.
class Locks {
public:
    virtual ~Locks() = default;
    // Takes the lock of `file` until release; false when it is taken.
    virtual bool hold(const std::filesystem::path& file) = 0;
    virtual void release(const std::filesystem::path& file) = 0;
    // Whether no running window holds the lock of `file` (a lock left by an ended program is free).
    virtual bool is_free(const std::filesystem::path& file) = 0;
};

// One recovery file that was offered.
struct Entry {
    std::filesystem::path file;
    std::optional<std::filesystem::path> case_path;  // the case file the window had open
    TimePoint saved;
    Json pages;
};

struct Found {
    std::vector<Entry> entries;            // newest first
    std::vector<std::string> damaged;      // the file names set aside
};

// How an entry is listed: the case file's name or 새 사례, and the local time it was written.
std::string describe(const Entry& e);
// The recovery question's text for `entries`.
std::string question_text(const std::vector<Entry>& entries);
// The message naming damaged files set aside.
std::string damaged_text(const std::vector<std::string>& names, const std::filesystem::path& folder);

class Store {
public:
    // Names this window's file in `folder` and takes its lock.
    Store(std::filesystem::path folder, Clock clock, Locks& locks);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const std::filesystem::path& own_file() const { return own_; }

    // At start: removes files older than MAX_AGE, sets damaged ones aside and gives the rest
    // that no running window holds.
    Found scan();
    // Called regularly: once the input has been unsaved for INTERVAL since it was first seen
    // so (or since the last write), writes it; input no longer unsaved takes its file away.
    // Gives the failure's message, if any.
    std::optional<std::string> tick(const Json& raw, bool unsaved, const std::optional<std::filesystem::path>& case_path);
    // Writes now (after pages were filled from a recovery file).
    std::optional<std::string> write(const Json& raw, const std::optional<std::filesystem::path>& case_path);
    // The window's input was saved or deliberately discarded: its file goes.
    void discard();
    // Removes offered files (삭제, or once recovered).
    void remove(const std::vector<Entry>& entries);

private:
    std::filesystem::path folder_;
    Clock clock_;
    Locks& locks_;
    std::filesystem::path own_;
    std::optional<TimePoint> due_;

    std::optional<Entry> read(const std::filesystem::path& file) const;
    bool too_old(const std::filesystem::path& file) const;
};

}  // namespace kelvo::gui::recovery
