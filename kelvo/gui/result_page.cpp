/*
 * Builds the result page once and refills it for each new result. The constructor creates the
 * state line and both tabs; show_result then pushes a LiveResult into them: state text and colour,
 * summary table, month list, calendar and report. The page keeps its own copy of the calendars, so
 * choosing another month redraws from that copy without a new result. It also keeps the report
 * text, to tell whether the report tab has to be refilled.
 */
#include "kelvo/gui/result_page.h"

#include <algorithm>

#include <QAction>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "kelvo/gui/helpers.h"
#include "kelvo/gui/theme.h"

namespace kelvo::gui::window {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The text area's own bars drive the visible ones placed with their margins.
void link(QScrollBar* own, QScrollBar* shown) {
    // The range goes over at once, the page step through a queued call that runs when control is
    // back in the event loop. With shown as the context object, the call is dropped if that bar is
    // destroyed first.
    QObject::connect(own, &QScrollBar::rangeChanged, shown, [own, shown](int min, int max) {
        shown->setRange(min, max);
        // The text area sets its page step after the range: take it once that is done.
        QMetaObject::invokeMethod(shown, [own, shown] { shown->setPageStep(own->pageStep()); }, Qt::QueuedConnection);
    });
    // These two connections form a loop that ends by itself: setValue emits valueChanged only when
    // the value differs. A move to 40 on one bar sets 40 on the other, whose answer then changes
    // nothing.
    QObject::connect(own, &QScrollBar::valueChanged, shown, &QScrollBar::setValue);
    QObject::connect(shown, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
}

Severity severity_of(LiveResult::State s) {
    switch (s) {
        case LiveResult::State::computed: return Severity::ok;
        case LiveResult::State::problems: return Severity::warning;
        case LiveResult::State::unconverted: break;
    }
    return Severity::error;
}

}  // namespace

// The names are tried in order and the first installed one wins; with none of them, the system's
// own fixed-width font is used.
QString report_family() {
    // The report is laid out for a fixed-width font with double-width Hangul.
    for (const char* family : {"Kelvo Mono", "D2Coding", "Noto Sans Mono CJK KR", "돋움체", "DotumChe", "굴림체", "GulimChe"})
        if (QFontDatabase::hasFamily(u(family))) return u(family);
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

ResultPage::ResultPage(QWidget* parent) : QFrame(parent) {
    setObjectName("workArea");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 8);
    outer->setSpacing(10);
    header_ = new QFrame(this);
    header_->setObjectName("workArea");
    auto* h = new QHBoxLayout(header_);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    state_ = new QLabel(header_);
    state_->setObjectName("resultState");
    state_->setWordWrap(true);
    state_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    h->addWidget(state_, 1);
    outer->addWidget(header_);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("resultTabs");
    tabs_->addTab(build_glance(), u("한눈에 보기"));
    tabs_->addTab(build_report(), u("산정 보고서"));
    outer->addWidget(tabs_, 1);
}

// The cast relies on the constructor having given header_ a QHBoxLayout. Each button takes its
// text, enabled state and trigger from its action without owning it, so the action has to be kept
// alive elsewhere. A second call appends further buttons.
void ResultPage::add_actions(const std::vector<QAction*>& actions) {
    auto* h = static_cast<QHBoxLayout*>(header_->layout());
    for (QAction* a : actions) {
        auto* b = new QToolButton(header_);
        b->setObjectName("secondary");
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        h->addWidget(b, 0, Qt::AlignTop);
    }
}

// The summary table, then the month selector and the month's calendar, scrolling together.
QWidget* ResultPage::build_glance() {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("formCanvas");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QFrame(scroll);
    body->setObjectName("cardShell");
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(20, 18, 20, 18);
    v->setSpacing(12);
    summary_ = new ResultSummary(body);
    v->addWidget(summary_);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(u("달력"), body);
    label->setObjectName("sectionTitle");
    row->addWidget(label);
    row->addSpacing(12);
    months_ = new QComboBox(body);
    months_->setMinimumContentsLength(10);
    row->addWidget(months_);
    row->addSpacing(16);
    auto* legend = new QLabel(u("<span style='background:#E2F0D9'>&nbsp;유급&nbsp;</span>&nbsp;&nbsp;"
                                "<span style='background:#FCE4D6'>&nbsp;무급&nbsp;</span>&nbsp;&nbsp;"
                                "<span style='background:#E7E6E6'>&nbsp;계약·산정구간 외&nbsp;</span>&nbsp;&nbsp;"
                                "날짜에 마우스를 올리면 판정 사유가 보입니다."),
                              body);
    legend->setObjectName("note");
    row->addWidget(legend);
    row->addStretch(1);
    v->addLayout(row);
    calendar_ = new MonthCalendar(body);
    v->addWidget(calendar_);
    v->addStretch(1);
    QObject::connect(months_, &QComboBox::currentIndexChanged, this, [this](int i) { show_month(i); });
    scroll->setWidget(body);
    return scroll;
}

QWidget* ResultPage::build_report() {
    auto* card = new QFrame(this);
    card->setObjectName("cardShell");
    auto* g = new QGridLayout(card);
    g->setContentsMargins(1, 1, 1, 1);
    g->setSpacing(0);
    text_ = new QPlainTextEdit(card);
    text_->setObjectName("result");
    text_->setStyleSheet(QString("font-family: \"%1\";").arg(report_family()));
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setReadOnly(true);
    text_->setFrameShape(QFrame::NoFrame);
    // The built-in bars are hidden, not gone: they still hold the range and value that link passes
    // on to the visible bars.
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->addWidget(text_, 0, 0);
    auto* vbar = new QScrollBar(Qt::Vertical, card);
    auto* hbar = new QScrollBar(Qt::Horizontal, card);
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
    return card;
}

void ResultPage::show_result(const LiveResult& live) {
    state_->setText(qs(live.headline));
    state_->setStyleSheet(QString("color: %1;").arg(status_color(severity_of(live.state))));
    summary_->setVisible(live.state == LiveResult::State::computed);
    summary_->show_summary(live.summary);
    // The month shown stays the same while the months are the same.
    const QString shown = months_->currentText();
    // Has to stay in step with the names put into months_, because show_month uses the combo box's
    // index as the index into this vector.
    calendars_ = live.calendars;
    QStringList names;
    for (const auto& m : calendars_) names << qs(month_text(m.month));
    // Without the blocker, clearing and refilling the list would fire currentIndexChanged and draw
    // months in passing; the calendar is drawn once below, by the explicit show_month.
    QSignalBlocker block(months_);
    months_->clear();
    months_->addItems(names);
    // indexOf gives -1 for a month no longer listed, and max turns that into 0, the first month.
    // With 2026-04 shown and new months 2026-03 to 2026-05, index 1 is chosen and April stays.
    months_->setCurrentIndex(std::max(0, static_cast<int>(names.indexOf(shown))));
    show_month(months_->currentIndex());
    calendar_->setVisible(!calendars_.empty());
    // Setting the text again would lose the scroll position and the selection, so an unchanged
    // report is left alone.
    if (live.report != report_) {
        report_ = live.report;
        show_report(qs(report_));
    }
}

// An empty combo box has index -1; that, like an index past the end, empties the calendar instead
// of reading outside the vector.
void ResultPage::show_month(int index) {
    if (index >= 0 && index < static_cast<int>(calendars_.size()))
        calendar_->show_month(calendars_[static_cast<size_t>(index)]);
    else
        calendar_->clearContents();
}

void ResultPage::show_report(const QString& report) {
    // Recorded here as well for direct calls, so that show_result compares the next report with
    // the text really shown.
    report_ = us(report);
    text_->setReadOnly(false);
    text_->setPlainText(report);
    text_->setReadOnly(true);
}

}  // namespace kelvo::gui::window
