// Saving a workbook made in memory as a user's file, replacing the target atomically.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace kelvo::exports::workbook::detail {

// Creates missing parent folders, lets `archive` make the archive's bytes, and replaces
// `target` with them atomically; on failure the target keeps its old content and the
// message names it.
void save_archive(const std::filesystem::path& target, const std::function<std::string()>& archive);

}  // namespace kelvo::exports::workbook::detail
