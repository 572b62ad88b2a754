// The paid-days calendar of one month: a Monday-first grid, each day coloured paid, unpaid
// or outside the contract as in the workbook's calendar, its reason as the tooltip.
#pragma once

#include <QColor>
#include <QTableWidget>

#include "kelvo/gui/result_view.h"

namespace kelvo::gui::window {

// The workbook's three colours of the paid-days calendar.
QColor day_color(DayState state);
// The text of a day's cell: the day, the public holiday's name, the weekly-holiday mark.
QString day_cell_text(const CalendarDay& day);

class MonthCalendar : public QTableWidget {
public:
    explicit MonthCalendar(QWidget* parent);
    void show_month(const CalendarMonth& month);
};

}  // namespace kelvo::gui::window
