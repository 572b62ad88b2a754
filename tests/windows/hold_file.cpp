// Holds a file open the way the office's word processor does (no sharing), for the Windows
// checks under Wine: `kelvo_hold_file FILE FLAG SECONDS` opens FILE, creates FLAG once it
// holds it, and keeps it open for SECONDS.
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>

int main() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count != 4) return 64;
    HANDLE file = CreateFileW(args[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    HANDLE flag = CreateFileW(args[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (flag != INVALID_HANDLE_VALUE) CloseHandle(flag);
    Sleep(static_cast<DWORD>(_wtoi(args[3])) * 1000);
    CloseHandle(file);
    return 0;
}
