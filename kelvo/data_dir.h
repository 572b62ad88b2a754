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

// The user's own kelvo folder of one kind, or empty when the system names none:
//   DATA   %APPDATA%\kelvo, else $XDG_DATA_HOME/kelvo or ~/.local/share/kelvo;
//   STATE  %LOCALAPPDATA%\kelvo, else $XDG_STATE_HOME/kelvo or ~/.local/state/kelvo.
// (An XDG variable counts only as an absolute path.)
enum class UserFolder { DATA, STATE };
std::filesystem::path user_folder(UserFolder kind);

}  // namespace kelvo
