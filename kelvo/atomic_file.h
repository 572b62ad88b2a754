// Replacing a user's file so that it is either the old or the new content, never partial.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <system_error>

namespace kelvo {

// The system's reason for a failed file operation in Korean words ("권한이 없음"), never the
// library's English text.
std::string reason_text(const std::error_code& ec);

// A file that could not be read or written. what() is the whole Korean message: the path, what
// could not be done and the reason ("/a/b.json: 저장하지 못했습니다 (권한이 없음)").
class FileError : public std::filesystem::filesystem_error {
public:
    FileError(const std::string& action, const std::filesystem::path& path, std::error_code ec);
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Writes `bytes` to a new file ".<name>.<random>.tmp" beside `target`, forces it to the
// storage device and renames it over `target`. On any failure the temporary file is
// removed, `target` keeps its previous content, and FileError carrying the system's error
// is thrown. A replaced file keeps its permission bits; a new one gets those the umask
// leaves of 0666. When `target` is a symbolic link, the file it points to is replaced and
// the link stays.
void write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

// While one lives, write_file_atomically on this thread hands each new file to the system
// without waiting for the storage device, and flush() then forces them all at once: for
// several files put in place together, one wait for all is far shorter than one for each.
// Call flush() before any of them takes a user's name. Deferrals nest; the innermost one
// gets the files. On Windows each file is still forced as it is written.
class DeferredFlush {
public:
    DeferredFlush();
    ~DeferredFlush();
    DeferredFlush(const DeferredFlush&) = delete;
    DeferredFlush& operator=(const DeferredFlush&) = delete;

    // Forces every file written so far under this deferral to the device, all started before
    // waiting on any; FileError naming the first file that could not be.
    void flush();

private:
    std::vector<std::filesystem::path>* outer_;
    std::vector<std::filesystem::path> written_;
};

// Puts each prepared file (first) in place of its target (second), all or none: when one
// cannot be put in place, the targets already replaced get their old files back, targets
// that were new are removed, the remaining prepared files are removed, and FileError names
// the target that failed. Permission bits and symbolic links are kept as above.
void move_all_or_none(const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& moves);

// Creates a folder with its missing parents; FileError naming the folder when it cannot.
void create_folders(const std::filesystem::path& folder);

// The file a path finally names: symbolic links followed (even when the last one dangles).
std::filesystem::path link_destination(const std::filesystem::path& path);

// Whether two paths name the same file, whatever their spelling: relative or absolute,
// "." and "..", symbolic links, and the letter case where the file system ignores it.
// A path to a file that does not exist names the same file only if spelled alike.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// The whole content of a file; FileError when it cannot be read.
std::string read_file(const std::filesystem::path& path);

namespace fault_injection {

// From now on every atomic write stops after `after_bytes` bytes of its temporary file and
// fails with the system error `error` (a disk that fills up half-way); std::nullopt ends
// it. For the tests of what a failed write leaves behind; never called by the program.
void fail_writes_after(std::optional<std::size_t> after_bytes, int error);

}  // namespace fault_injection

}  // namespace kelvo
