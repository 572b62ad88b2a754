// The window's look: colours, the font family, the style sheet (style.qss, a resource, with
// the colours and the family put in) and the check-box indicator drawn by the application.
#pragma once

#include <memory>

#include <QString>
#include <QTemporaryDir>

#include "kelvo/gui/case_controller.h"

namespace kelvo::gui::window {

namespace color {
inline constexpr const char* BG = "#F7F5F0";
inline constexpr const char* SURFACE = "#FFFFFF";
inline constexpr const char* CHARCOAL = "#2B2E34";
inline constexpr const char* INK = "#1D2A3A";
inline constexpr const char* SAGE = "#2F6F6A";
inline constexpr const char* SAGE_HOVER = "#285F5B";
inline constexpr const char* SAGE_TINT = "#E5EFEC";
inline constexpr const char* AMBER = "#C9922E";
inline constexpr const char* RED = "#C94A4A";
inline constexpr const char* BORDER = "#DDDCD6";
inline constexpr const char* CONTROL_BORDER = "#C9C8C1";
inline constexpr const char* TABLE_HEADER = "#EEF1EF";
inline constexpr const char* TEAL_BORDER = "#C8DCD6";
inline constexpr const char* MUTED = "#69717A";
inline constexpr const char* NAV_TEXT = "#E2E6E9";
inline constexpr const char* NAV_MUTED = "#B7C2CB";
inline constexpr const char* NAV_HOVER = "#26384C";
inline constexpr const char* SCROLL = "#C6C5BE";
inline constexpr const char* SCROLL_HOVER = "#A9A8A1";
}  // namespace color

inline constexpr const char* FONT_FALLBACK = "맑은 고딕";

// The status line's text colour: ink, sage for done, amber to look at, red for a failure.
QString status_color(Severity severity);
// The application's style sheet for `family`, the choice boxes' arrow drawn from `arrow`.
QString style_sheet(const QString& family, const QString& arrow);
// Sets the application's style, font and style sheet; the returned folder holds the
// sheet's image files and must outlive the window.
std::unique_ptr<QTemporaryDir> apply_theme(const QString& family, double dpi);

}  // namespace kelvo::gui::window
