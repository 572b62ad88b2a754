// The window's one platform call, kept free of Qt so that it compiles for Windows anywhere.
#pragma once

namespace kelvo::gui::window {

// Makes the process DPI-aware on Windows; nothing elsewhere. Call before any window exists.
void enable_windows_dpi_awareness();

}  // namespace kelvo::gui::window
