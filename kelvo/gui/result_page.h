// Step page: the result of the pages now typed. A state line on top (the total, the problems
// or the field that does not convert), then two tabs: the summary table with the month
// calendars, and the calculation's report in a fixed-width font.
#pragma once

#include <string>
#include <vector>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QString>
#include <QTabWidget>

#include "kelvo/gui/month_calendar.h"
#include "kelvo/gui/result_summary.h"
#include "kelvo/gui/result_view.h"

class QAction;

namespace kelvo::gui::window {

// The report's fixed-width family: the shipped one, else one the system has.
QString report_family();

class ResultPage : public QFrame {
public:
    explicit ResultPage(QWidget* parent);
    // Buttons for the document actions (save as PDF, print), at the right of the state line.
    void add_actions(const std::vector<QAction*>& actions);

    void show_result(const LiveResult& live);
    void show_report(const QString& report);

    QPlainTextEdit* text() const { return text_; }
    QLabel* state_line() const { return state_; }
    QTabWidget* tabs() const { return tabs_; }
    ResultSummary* summary() const { return summary_; }
    QComboBox* month_choice() const { return months_; }
    MonthCalendar* calendar() const { return calendar_; }
    void show_month(int index);

private:
    QWidget* build_glance();
    QWidget* build_report();

    QLabel* state_ = nullptr;
    QWidget* header_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    ResultSummary* summary_ = nullptr;
    QComboBox* months_ = nullptr;
    MonthCalendar* calendar_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    std::vector<CalendarMonth> calendars_;
    std::string report_;  // the text the report tab shows
};

}  // namespace kelvo::gui::window
