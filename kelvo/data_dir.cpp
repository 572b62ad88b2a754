/*
 * Works out the program's folders from the running executable's path and the user's from
 * environment variables. data_dir builds on executable_path, and templates_dir on data_dir; each
 * call looks again, as nothing is cached. user_folder stands apart and creates no folder.
 */
#include "kelvo/data_dir.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kelvo {

namespace fs = std::filesystem;

fs::path executable_path() {
#ifdef _WIN32
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        // A full buffer means the path was cut off, so the size doubles, 260 to 520, until n is
        // smaller.
        if (n < buf.size()) return fs::path(std::wstring(buf.data(), n));
        buf.resize(buf.size() * 2);
    }
#else
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : p;
#endif
}

fs::path data_dir() {
    const fs::path bin = executable_path().parent_path();
    std::error_code ec;
    if (fs::is_directory(bin / "templates", ec)) return bin;
    // /usr/bin/kelvo leads to /usr/share/kelvo; when that is absent too, bin is returned without a
    // check.
    const fs::path installed = bin.parent_path() / "share" / "kelvo";
    if (fs::is_directory(installed, ec)) return installed;
    return bin;
}

fs::path templates_dir() { return data_dir() / "templates"; }

fs::path user_folder(UserFolder kind) {
    const bool data = kind == UserFolder::DATA;
#ifdef _WIN32
    if (const wchar_t* base = _wgetenv(data ? L"APPDATA" : L"LOCALAPPDATA"); base && *base) return fs::path(base) / "kelvo";
    return {};
#else
    if (const char* xdg = std::getenv(data ? "XDG_DATA_HOME" : "XDG_STATE_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "kelvo";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / (data ? "share" : "state") / "kelvo";
    return {};
#endif
}

}  // namespace kelvo
