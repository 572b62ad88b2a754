// Replacing a user's file so that it is either the old or the new content, never partial.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo {

// Writes `bytes` to a new file ".<name>.<random>.tmp" beside `target`, forces it to the
// storage device and renames it over `target`. On any failure the temporary file is
// removed, `target` keeps its previous content, and std::filesystem::filesystem_error
// carrying the system's error is thrown.
void write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

// The whole content of a file; std::filesystem::filesystem_error when it cannot be read.
std::string read_file(const std::filesystem::path& path);

namespace fault_injection {

// From now on every atomic write stops after `after_bytes` bytes of its temporary file and
// fails with the system error `error` (a disk that fills up half-way); std::nullopt ends
// it. For the tests of what a failed write leaves behind; never called by the program.
void fail_writes_after(std::optional<std::size_t> after_bytes, int error);

}  // namespace fault_injection

}  // namespace kelvo
