// The wage standard of this process: read from the files in use once at start and installed
// into the rules, or the message of the fault that stops all calculation.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "kelvo/case/standards_file.h"

namespace kelvo::cases::standard_in_use {

// Reads the files in use and installs the standard, once per process. Returns the message of
// the fault (empty when the standard is installed); later calls return the same outcome.
const std::string& load_at_start();
// The files installed by load_at_start (empty until it succeeded).
const std::vector<standards_file::FileSummary>& in_use();

// Reads the *.json files of one folder and installs them, for tests, benchmarks and fuzzing
// (no user folder). Throws ValidationError.
void install_folder(const std::filesystem::path& folder);

}  // namespace kelvo::cases::standard_in_use
