// Where the data files shipped with the program (templates, assets) are found.
#pragma once

#include <filesystem>

namespace kelvo {

// The running program's own file.
std::filesystem::path executable_path();

// The folder holding "templates" and "assets": beside the executable in a build tree,
// or <prefix>/share/kelvo when the executable is installed in <prefix>/bin.
std::filesystem::path data_dir();

// data_dir() / "templates".
std::filesystem::path templates_dir();

}  // namespace kelvo
