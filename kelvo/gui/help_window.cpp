/*
 * Shows the Markdown user guide in a window of its own. The constructor sets the font and margin,
 * loads the guide, then shrinks wide pictures in the loaded document and finally sizes the window
 * to suit them and the screen.
 */
#include "kelvo/gui/help_window.h"

#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "kelvo/data_dir.h"
#include "kelvo/gui/helpers.h"

namespace kelvo::gui::window {

namespace {

// Pictures wider than `width` are replaced by smoothly reduced copies (the document itself
// would scale them pixel by pixel, which leaves their text unreadable).
void fit_pictures(QTextDocument* doc, int width) {
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat()) continue;
            const QUrl name(f.toImageFormat().name());
            // A picture used twice is reduced once: the second lookup finds the smaller copy,
            // which already fits.
            const QImage image = doc->resource(QTextDocument::ImageResource, name).value<QImage>();
            if (image.isNull() || image.width() <= width) continue;
            // Storing under the same name makes the document draw the copy. For a width of 800, a
            // 1600 by 900 picture becomes 800 by 450.
            doc->addResource(QTextDocument::ImageResource, name, image.scaledToWidth(width, Qt::SmoothTransformation));
        }
}

}  // namespace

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
    // Must follow setSource, since it walks the loaded text and its pictures.
    fit_pictures(browser_->document(), PICTURE_WIDTH);
    layout->addWidget(browser_);
    QSize size(PICTURE_WIDTH + 100, 760);
    // Each dimension is limited separately: on an available area of 1366 by 768 the height drops
    // from 760 to 688.
    if (auto* screen = this->screen()) size = size.boundedTo(screen->availableSize() - QSize(40, 80));
    resize(size);
}

}  // namespace kelvo::gui::window
