// ZIP packages (HWPX, XLSX) read entry by entry and written anew with chosen entries
// replaced, keeping what a word processor or spreadsheet program may look at: entry
// order, names, times, attributes, extra fields, comments and compression methods.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// libzip's handles, named as its header declares them (the callers of MemoryArchive include it).
struct zip;
struct zip_source;

namespace kelvo::ooxml::zip_package {

struct ExtraField {
    std::uint16_t id = 0;
    std::string data;
    bool operator==(const ExtraField&) const = default;
};

struct Entry {
    std::string name;           // as stored (raw bytes)
    std::string data;           // decompressed
    std::time_t mtime = 0;      // as libzip reports it (DOS time read in local time)
    std::int32_t method = 0;    // ZIP compression method: 0 stored, 8 deflated
    std::uint8_t opsys = 0;     // "made by" system of the external attributes
    std::uint32_t attributes = 0;
    std::string comment;
    std::vector<ExtraField> local_extra;
    std::vector<ExtraField> central_extra;
    bool operator==(const Entry&) const = default;
};

struct Package {
    std::vector<Entry> entries;  // archive order
    std::string comment;
    bool operator==(const Package&) const = default;

    // The entry of this exact (case-sensitive) name, or null.
    Entry* find(std::string_view name);
    const Entry* find(std::string_view name) const;
};

// Reads a whole package. InvalidContentError when the bytes are no readable ZIP archive
// (truncated, another format) or an entry is encrypted or uses a method we cannot read.
Package from_bytes(std::string_view bytes, std::string_view label);
// Reads the file; its failures are those of kelvo::read_file, then those of from_bytes.
Package read(const std::filesystem::path& path);
// As from_bytes, for a template read again and again: the last few packages read this way
// are kept and given again when the bytes are the same (the file is still read
// each time, so a changed template is seen at once).
Package from_template_bytes(std::string_view bytes, std::string_view label);
// The same without a copy: the kept package itself, which nobody changes.
std::shared_ptr<const Package> shared_template_bytes(std::string_view bytes, std::string_view label);

// Data given for entries in place of theirs: entry name, data.
using Replacements = std::vector<std::pair<std::string_view, std::string_view>>;

// The archive bytes: every entry in order with its metadata; data sizes and checksums
// are computed afresh, stored entries stay stored and the others are deflated at the
// default level. A large entry deflated before with the same name and data (a template's
// unchanged parts) takes those compressed bytes again: the same bytes, once.
std::string to_bytes(const Package& pkg);
// Writes the archive atomically: a temporary file beside `target`, flushed, renamed
// over it; on failure the old target stays and no temporary file is left.
void write(const std::filesystem::path& target, const Package& pkg);
// As above for `pkg` with every entry named in `replaced` holding the data given there.
std::string to_bytes(const Package& pkg, const Replacements& replaced);
void write(const std::filesystem::path& target, const Package& pkg, const Replacements& replaced);

// An archive written in memory: entries are added through libzip on handle(), then
// finish() closes it and gives its bytes. Failures throw a Korean message.
class MemoryArchive {
public:
    MemoryArchive();
    ~MemoryArchive();
    MemoryArchive(const MemoryArchive&) = delete;
    MemoryArchive& operator=(const MemoryArchive&) = delete;

    ::zip* handle() const { return archive_; }
    // The archive's bytes; nothing may be added after.
    std::string finish();

private:
    ::zip_source* out_ = nullptr;
    ::zip* archive_ = nullptr;
};

namespace detail {
// Drops the kept templates and compressed entries (tests compare with a fresh writer).
void forget_kept();
}  // namespace detail

}  // namespace kelvo::ooxml::zip_package
