// The calendar pop-up of the date fields: the picked day is written as YYYY-MM-DD, into the
// field or added to its list; typing stays allowed.
#pragma once

#include <QDate>
#include <QLineEdit>
#include <QToolButton>

class QCalendarWidget;

namespace kelvo::gui::widgets {

enum class DatePick { replace, append };

// The button beside `edit` that opens the calendar.
QToolButton* date_button(QLineEdit* edit, DatePick how, QWidget* parent);
// The calendar pop-up for `edit` under `anchor`; shown, and closed once a day is picked.
QCalendarWidget* show_calendar(QLineEdit* edit, DatePick how, QWidget* anchor);
// The field's text after picking `day`: the date alone, or added to the comma-separated list
// (never twice).
QString picked_text(const QString& current, const QDate& day, DatePick how);
// The day the calendar opens on: the field's (last) date, else today.
QDate shown_day(const QString& current);

}  // namespace kelvo::gui::widgets
