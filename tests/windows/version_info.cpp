// Reads a program's version information and manifest the way Explorer's Properties do
// (GetFileVersionInfo, VerQueryValue, the RT_MANIFEST resource), for the Windows checks
// under Wine: `kelvo_version_info PROGRAM.exe` prints "Name: value" lines in UTF-8.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Converts in two passes: the first call only measures. Length -1 makes the count include the
// terminator, so L"AB" gives n = 3 and a string of 2, and the second call's terminator lands on
// the string's own. A failed conversion gives n = 0 and returns an empty string.
std::string utf8(const wchar_t* w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    return s;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    // The count includes the program's own name, so 2 means exactly one argument.
    if (!args || count != 2) return 64;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(args[1], &ignored);
    if (size == 0) {
        std::printf("no version information\n");
        return 1;
    }
    std::vector<char> data(size);
    if (!GetFileVersionInfoW(args[1], 0, size, data.data())) return 1;
    for (const wchar_t* name : {L"ProductName", L"FileDescription", L"CompanyName", L"FileVersion",
                                L"ProductVersion", L"OriginalFilename", L"InternalName", L"LegalCopyright"}) {
        // Strings are looked up in this one table only; a program that keeps them under another
        // table prints none of these names, yet the run goes on.
        const std::wstring key = std::wstring(L"\\StringFileInfo\\041204b0\\") + name;
        wchar_t* value = nullptr;
        UINT len = 0;
        // The value points into data rather than being a copy, so the buffer must outlive its use.
        // A missing name is skipped.
        if (VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&value), &len) && value)
            std::printf("%s: %s\n", utf8(name).c_str(), utf8(value).c_str());
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    // Each DWORD packs two 16-bit parts, high half first: 0x00010002 prints as 1.2.
    if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &len) && fixed)
        std::printf("FILEVERSION: %u.%u.%u.%u\n", unsigned{HIWORD(fixed->dwFileVersionMS)}, unsigned{LOWORD(fixed->dwFileVersionMS)},
                    unsigned{HIWORD(fixed->dwFileVersionLS)}, unsigned{LOWORD(fixed->dwFileVersionLS)});
    // Mapped as data, so none of the program's code runs. If loading fails, the manifest and icon
    // lines are left out and the exit code is still 0.
    HMODULE module = LoadLibraryExW(args[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module) {
        if (HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
            const DWORD n = SizeofResource(module, res);
            const char* text = static_cast<const char*>(LockResource(LoadResource(module, res)));
            // A resource has a size but no promised terminator, so the precision bounds the print.
            // The text lies inside the module and must be used before FreeLibrary.
            if (text) std::printf("Manifest: %.*s\n", static_cast<int>(n), text);
        }
        if (FindResourceW(module, L"IDI_ICON1", MAKEINTRESOURCEW(14))) std::printf("Icon: IDI_ICON1\n");
        FreeLibrary(module);
    }
    return 0;
}
