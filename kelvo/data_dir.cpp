#include "kelvo/data_dir.h"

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
    const fs::path installed = bin.parent_path() / "share" / "kelvo";
    if (fs::is_directory(installed, ec)) return installed;
    return bin;
}

fs::path templates_dir() { return data_dir() / "templates"; }

}  // namespace kelvo
