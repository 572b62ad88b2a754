#include "kelvo/gui/help_window.h"

#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "kelvo/data_dir.h"
#include "kelvo/gui/helpers.h"

namespace kelvo::gui::window {

std::filesystem::path guide_file() { return data_dir() / "docs" / u8"사용설명서.md"; }

HelpWindow::HelpWindow(const std::filesystem::path& guide, const QString& font_family, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName("helpWindow");
    setWindowTitle(QString::fromUtf8("로아빈 사용 설명서"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new QTextBrowser(this);
    browser_->setOpenExternalLinks(true);
    QFont font(font_family);
    font.setPointSizeF(10.5);
    browser_->document()->setDefaultFont(font);
    browser_->document()->setDocumentMargin(24);
    // Relative pictures and links resolve against the guide's own folder.
    browser_->setSource(QUrl::fromLocalFile(from_path(guide)), QTextDocument::MarkdownResource);
    layout->addWidget(browser_);
    resize(980, 760);
}

}  // namespace kelvo::gui::window
