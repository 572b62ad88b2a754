// The user guide in a window of its own: the Markdown file shipped with the program, with its
// pictures, rendered by Qt (no browser needed).
#pragma once

#include <filesystem>

#include <QTextBrowser>
#include <QWidget>

namespace kelvo::gui::window {

// The widest a picture of the guide is shown: the window's own width on a 1366×768 screen,
// where the guide's screenshots are made.
inline constexpr int PICTURE_WIDTH = 1040;

// The guide shipped with the program (data folder / docs).
std::filesystem::path guide_file();

class HelpWindow : public QWidget {
public:
    HelpWindow(const std::filesystem::path& guide, const QString& font_family, QWidget* parent = nullptr);
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

}  // namespace kelvo::gui::window
