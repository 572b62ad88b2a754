/*
 * Draws one month as a fixed grid of six weeks by seven days. show_month() empties the grid, finds
 * the column of the first day and places the days one after another from there, taking text and
 * colour from the two helper functions. The table is for display only: cells cannot be edited,
 * selected or focused.
 */
#include "kelvo/gui/month_calendar.h"

#include <QHeaderView>

#include "kelvo/gui/helpers.h"
#include "kelvo/rules/workdays.h"

namespace kelvo::gui::window {

namespace {

constexpr int ROWS = 6;
constexpr int CELL_HEIGHT = 58;

}  // namespace

QColor day_color(DayState state) {
    switch (state) {
        case DayState::paid: return QColor(0xE2, 0xF0, 0xD9);
        case DayState::unpaid: return QColor(0xFC, 0xE4, 0xD6);
        // Days outside share the grey below the switch, which is also the answer for a value not
        // listed.
        case DayState::outside: break;
    }
    return QColor(0xE7, 0xE6, 0xE6);
}

QString day_cell_text(const CalendarDay& day) {
    QString text = QString::number(day_of(day.day));
    if (day.weekly_holiday) text += QString::fromUtf8("  주휴");
    if (!day.holiday.empty()) text += "\n" + qs(day.holiday);
    return text;
}

MonthCalendar::MonthCalendar(QWidget* parent) : QTableWidget(ROWS, 7, parent) {
    setObjectName("monthCalendar");
    QStringList days;
    for (const char* d : {"월", "화", "수", "목", "금", "토", "일"}) days << QString::fromUtf8(d);
    setHorizontalHeaderLabels(days);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(CELL_HEIGHT);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bars are off, so the height has to hold the header and all six rows or the last
    // week would be cut off.
    setFixedHeight(horizontalHeader()->sizeHint().height() + ROWS * CELL_HEIGHT + 2);
}

void MonthCalendar::show_month(const CalendarMonth& month) {
    clearContents();
    if (month.days.empty()) return;
    // The days must be consecutive, as only the first is looked up. If it is a Wednesday the
    // offset is 2, so the 5th falls in cell 6, the Sunday of row 0. The largest cell is 6 + 30 =
    // 36, within the 42 of the grid.
    const int offset = rules::workdays::weekday_index(month.days.front().day);  // Monday 0
    for (std::size_t i = 0; i < month.days.size(); ++i) {
        const CalendarDay& day = month.days[i];
        const int cell = offset + static_cast<int>(i);
        auto* item = new QTableWidgetItem(day_cell_text(day));
        item->setBackground(day_color(day.state));
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Public holidays and the Sunday column are written in red, whatever the background.
        if (!day.holiday.empty() || cell % 7 == 6) item->setForeground(QColor(0xC0, 0x00, 0x00));
        item->setToolTip(qs(iso(day.day) + "\n" + day.reason));
        setItem(cell / 7, cell % 7, item);
    }
}

}  // namespace kelvo::gui::window
