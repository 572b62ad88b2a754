/*
 * Asks Windows for DPI awareness through up to three system functions, newest first, and does
 * nothing on other platforms. Each is looked up at run time, since a direct import of a function
 * the system lacks would keep the program from starting.
 */
#include "kelvo/gui/platform.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdint>
#endif

namespace kelvo::gui::window {

void enable_windows_dpi_awareness() {
#ifdef _WIN32
    // Each call is optional: older Windows lacks the newer ones.
    if (HMODULE user32 = LoadLibraryW(L"user32.dll")) {
        using SetContext = BOOL(WINAPI*)(HANDLE);
        // Only a successful call ends the search here; a refusal goes on to the older functions.
        if (auto f = reinterpret_cast<SetContext>(
                reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext"))))
            if (f(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4)))) return;
    }
    if (HMODULE shcore = LoadLibraryW(L"shcore.dll")) {
        using SetAwareness = HRESULT(WINAPI*)(int);
        if (auto f = reinterpret_cast<SetAwareness>(
                reinterpret_cast<void*>(GetProcAddress(shcore, "SetProcessDpiAwareness")))) {
            f(2);
            return;
        }
    }
    if (HMODULE user32 = LoadLibraryW(L"user32.dll")) {
        using SetAware = BOOL(WINAPI*)();
        if (auto f = reinterpret_cast<SetAware>(reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDPIAware"))))
            f();
    }
#endif
}

}  // namespace kelvo::gui::window
