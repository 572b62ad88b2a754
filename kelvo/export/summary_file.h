// What both forms of the batch summary (CSV, XLSX) share about their target file.
#pragma once

#include <filesystem>

namespace kelvo::exports::summary_file {

// Fails (FileError) before hours of computing when the folder cannot take the file: missing
// folders are created, and a file beside the target under a name of its own is created and
// removed again.
void check_writable(const std::filesystem::path& target);

}  // namespace kelvo::exports::summary_file
