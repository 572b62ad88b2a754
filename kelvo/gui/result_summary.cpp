/*
 * Turns a Summary into a table with one line for each of its rows. summary_headings and
 * summary_cells produce plain texts in the same column order, four leading columns and then the
 * allowances, and show_summary puts them into the widget. A new column has to go into both
 * functions at the same place, or the amounts land under the wrong headings.
 */
#include "kelvo/gui/result_summary.h"

#include <QHeaderView>
#include <QScrollBar>

#include "kelvo/format.h"
#include "kelvo/gui/helpers.h"

namespace kelvo::gui::window {

namespace {

constexpr int FIXED_COLUMNS = 3;  // 구분, 기간, 유급일수; the amounts follow

}  // namespace

QStringList summary_headings(const Summary& s) {
    // The amount paid right after the days, so that it shows however many allowances follow.
    QStringList h{QString::fromUtf8("구분"), QString::fromUtf8("기간"), QString::fromUtf8("유급일수"),
                  QString::fromUtf8("지급액")};
    for (const auto& name : s.allowances) h << qs(name);
    return h;
}

std::vector<QStringList> summary_cells(const Summary& s) {
    std::vector<QStringList> rows;
    for (const auto& r : s.rows) {
        QStringList cells{qs(r.label), qs(r.period), qs(r.paid_days), qs(format::won(r.amount))};
        // An empty optional gives a blank cell, while an amount of zero is still written out as an
        // amount.
        for (const auto& paid : r.paid) cells << (paid ? qs(format::won(*paid)) : QString());
        rows.push_back(std::move(cells));
    }
    return rows;
}

ResultSummary::ResultSummary(QWidget* parent) : QTableWidget(parent) {
    setObjectName("resultSummary");
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(32);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(false);
}

void ResultSummary::show_summary(const Summary& s) {
    const QStringList headings = summary_headings(s);
    const auto rows = summary_cells(s);
    clear();
    setColumnCount(static_cast<int>(headings.size()));
    setRowCount(static_cast<int>(rows.size()));
    setHorizontalHeaderLabels(headings);
    QFont bold = font();
    bold.setBold(true);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            // Columns 0 to 2 are centred; column 3, the amount paid, and the allowances after it
            // are right-aligned so that their digits line up.
            item->setTextAlignment((c < FIXED_COLUMNS ? Qt::AlignCenter : Qt::AlignRight) | Qt::AlignVCenter);
            if (s.rows[r].total) item->setFont(bold);
            setItem(static_cast<int>(r), c, item);
        }
    }
    // Every row shows; the bar under them appears only when the allowances are wider than the card.
    setFixedHeight(horizontalHeader()->sizeHint().height() + rowCount() * 32 + 2 +
                   horizontalScrollBar()->sizeHint().height());
}

}  // namespace kelvo::gui::window
