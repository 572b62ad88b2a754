// Pure helpers of the window (sizes, the check mark, the font choice) and the conversions
// between Qt's texts and the program's UTF-8 texts and paths.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

namespace kelvo::gui::window {

QString APP_TITLE();
inline constexpr int NAV_WIDTH = 238;

// Rounded to the nearest whole number, halves to the even neighbour.
int rnd(double v);
std::optional<QString> pick_pretendard(const QStringList& families);
std::set<std::pair<int, int>> check_mark(int size);
QImage check_image(int size, const QColor& fill, const QColor& border, std::optional<QColor> mark);
int indicator_size(double dpi);
int photo_icon_target(double dpi);
// The largest whole reduction factor that leaves an image at least `target` wide.
int reduction_factor(int image_width, int target);
struct WindowSizes {
    int min_width, min_height, width, height;
};
WindowSizes window_sizes(int screen_width, int screen_height, int toolbar_width);

std::filesystem::path to_path(const QString& s);
QString from_path(const std::filesystem::path& p);
QString qs(const std::string& s);
std::string us(const QString& s);

}  // namespace kelvo::gui::window
