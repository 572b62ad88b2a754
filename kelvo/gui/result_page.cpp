#include "kelvo/gui/result_page.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelvo::gui::window {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

}  // namespace

ResultPage::ResultPage(QWidget* parent) : QFrame(parent) {
    setObjectName("workArea");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 8);
    auto* card = new QFrame(this);
    card->setObjectName("cardShell");
    auto* g = new QGridLayout(card);
    g->setContentsMargins(1, 1, 1, 1);
    g->setSpacing(0);
    text_ = new QPlainTextEdit(card);
    text_->setObjectName("result");
    // The report is laid out for a fixed-width font with double-width Hangul; use one when the
    // system has it, else the application's family.
    for (const char* family : {"D2Coding", "Noto Sans Mono CJK KR", "돋움체", "DotumChe", "굴림체", "GulimChe"})
        if (QFontDatabase::hasFamily(u(family))) {
            text_->setStyleSheet(QString("font-family: \"%1\";").arg(u(family)));
            break;
        }
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setReadOnly(true);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->addWidget(text_, 0, 0);
    auto* vbar = new QScrollBar(Qt::Vertical, card);
    auto* hbar = new QScrollBar(Qt::Horizontal, card);
    // The text area's own bars drive the visible ones placed with their margins.
    auto link = [](QScrollBar* own, QScrollBar* shown) {
        QObject::connect(own, &QScrollBar::rangeChanged, shown, [own, shown](int min, int max) {
            shown->setRange(min, max);
            // The text area sets its page step after the range: take it once that is done.
            QMetaObject::invokeMethod(shown, [own, shown] { shown->setPageStep(own->pageStep()); },
                                      Qt::QueuedConnection);
        });
        QObject::connect(own, &QScrollBar::valueChanged, shown, &QScrollBar::setValue);
        QObject::connect(shown, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
    };
    link(text_->verticalScrollBar(), vbar);
    link(text_->horizontalScrollBar(), hbar);
    auto* vwrap = new QVBoxLayout;
    vwrap->setContentsMargins(0, 6, 6, 6);
    vwrap->addWidget(vbar);
    g->addLayout(vwrap, 0, 1);
    auto* hwrap = new QHBoxLayout;
    hwrap->setContentsMargins(6, 0, 6, 6);
    hwrap->addWidget(hbar);
    g->addLayout(hwrap, 1, 0);
    g->setRowStretch(0, 1);
    g->setColumnStretch(0, 1);
    outer->addWidget(card);
}

void ResultPage::show_report(const QString& report) {
    text_->setReadOnly(false);
    text_->setPlainText(report);
    text_->setReadOnly(true);
}

}  // namespace kelvo::gui::window
