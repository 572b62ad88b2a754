/*
 * Connects a line edit to a calendar through its text alone: the button opens the pop-up,
 * shown_day reads the field to choose the opening day, and a click sends the day through
 * picked_text back into the field. No state is kept between openings, so whatever was typed
 * meanwhile counts.
 */
#include "kelvo/gui/date_field.h"

#include <algorithm>

#include <QCalendarWidget>
#include <QLocale>
#include <QTextCharFormat>
#include <QScreen>

namespace kelvo::gui::widgets {

namespace {

constexpr const char* ISO = "yyyy-MM-dd";

QStringList listed(const QString& text) {
    QStringList out;
    for (const QString& part : text.split(u','))
        if (!part.trimmed().isEmpty()) out << part.trimmed();
    return out;
}

}  // namespace

// Append mode rebuilds the list from its trimmed, non-empty parts, so picking 2024-03-08 on
// "2024-03-05,, 2024-03-07" gives "2024-03-05, 2024-03-07, 2024-03-08". A day already listed keeps
// its place.
QString picked_text(const QString& current, const QDate& day, DatePick how) {
    const QString text = day.toString(ISO);
    if (how == DatePick::replace) return text;
    QStringList parts = listed(current);
    if (!parts.contains(text)) parts << text;
    return parts.join(QStringLiteral(", "));
}

// Only the last part is tried: "2024-03-05, abc" opens on today, not on 5 March.
QDate shown_day(const QString& current) {
    const QStringList parts = listed(current);
    const QDate d = parts.isEmpty() ? QDate() : QDate::fromString(parts.back(), ISO);
    return d.isValid() ? d : QDate::currentDate();
}

QCalendarWidget* show_calendar(QLineEdit* edit, DatePick how, QWidget* anchor) {
    auto* cal = new QCalendarWidget(anchor);
    cal->setObjectName("datePopup");
    cal->setWindowFlags(Qt::Popup);
    // The pop-up deletes itself on closing, so callers must not keep the returned pointer beyond
    // that.
    cal->setAttribute(Qt::WA_DeleteOnClose);
    cal->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
    cal->setFirstDayOfWeek(Qt::Sunday);
    cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    cal->setGridVisible(true);
    QTextCharFormat saturday = cal->weekdayTextFormat(Qt::Saturday);
    saturday.setForeground(QColor(0x1F, 0x4E, 0x9A));  // as Korean calendars print it
    cal->setWeekdayTextFormat(Qt::Saturday, saturday);
    cal->setSelectedDate(shown_day(edit->text()));
    QObject::connect(cal, &QCalendarWidget::clicked, edit, [edit, how, cal](const QDate& day) {
        const QString text = picked_text(edit->text(), day, how);
        edit->setText(text);
        // QLineEdit::setText emits textChanged but not textEdited, so listeners for user edits
        // would miss the pick.
        emit edit->textEdited(text);  // a pick is an edit, as typing is
        cal->close();
    });
    QObject::connect(cal, &QCalendarWidget::activated, cal, [cal](const QDate&) { cal->close(); });
    // The size must be settled before show(), because the placement below reads width and height.
    cal->adjustSize();
    QPoint at = anchor->mapToGlobal(QPoint(anchor->width() - cal->width(), anchor->height()));
    if (auto* screen = anchor->screen()) {
        const QRect free = screen->availableGeometry();
        if (at.y() + cal->height() > free.bottom()) at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - cal->height());
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires. With free space from 0 to 1919 and a calendar 240 wide, x stays within 0 to
        // 1679.
        at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() - cal->width())));
    }
    cal->move(at);
    cal->show();
    cal->setFocus(Qt::PopupFocusReason);
    return cal;
}

QToolButton* date_button(QLineEdit* edit, DatePick how, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName("dateButton");
    b->setText(how == DatePick::append ? QString::fromUtf8("날짜 추가") : QString::fromUtf8("달력"));
    b->setToolTip(how == DatePick::append ? QString::fromUtf8("달력에서 고른 날짜를 목록에 추가합니다")
                                          : QString::fromUtf8("달력에서 날짜를 고릅니다"));
    // Without focus of its own, the button leaves the cursor in the line edit when clicked.
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    QObject::connect(b, &QToolButton::clicked, edit, [edit, how, b] { show_calendar(edit, how, b); });
    return b;
}

}  // namespace kelvo::gui::widgets
