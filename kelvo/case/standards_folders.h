// Where the wage standard's files are: the shipped folder beside the program, then the
// user's own folder, each read file by file in name order.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace kelvo::cases::standards_folders {

namespace fs = std::filesystem;

// The shipped files' folder: <data folder>/standards.
fs::path shipped_dir();
// The user's folder: %APPDATA%\kelvo\standards on Windows; $XDG_DATA_HOME/kelvo/standards, else
// ~/.local/share/kelvo/standards elsewhere. Empty when neither variable gives a folder.
fs::path user_dir();
// The *.json files of a folder, by name; none when the folder does not exist.
std::vector<fs::path> json_files(const fs::path& folder);

// The shipped files, then the user's; `first_user` is the index of the user's first file.
// Throws ValidationError when a folder cannot be listed or no shipped file is there.
std::vector<fs::path> files_in_use(std::size_t& first_user);

}  // namespace kelvo::cases::standards_folders
