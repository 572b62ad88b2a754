// The result at a glance: the daily-rate part, each month of the monthly part and the total,
// one row each, with the amount paid and then the allowances.
#pragma once

#include <QStringList>
#include <QTableWidget>

#include "kelvo/gui/result_view.h"

namespace kelvo::gui::window {

// The column headings of a summary, then one list of cell texts per row.
QStringList summary_headings(const Summary& s);
std::vector<QStringList> summary_cells(const Summary& s);

class ResultSummary : public QTableWidget {
public:
    explicit ResultSummary(QWidget* parent);
    void show_summary(const Summary& s);
};

}  // namespace kelvo::gui::window
