/*
 * Builds the attendance step's form and keeps its calendar rows in a table widget, which is their
 * only store here. The two buttons change nothing themselves: each runs a page command, and the
 * row methods below do the work on the table. Text typed in the entry fields leaves through
 * calendar_entry(), and a finished row comes in through add_calendar_row(). load() and
 * calendar_rows() carry the rows from and to JSON under the same three keys. The widgets these
 * methods use exist only once entry_row() and table_row() have run.
 */
#include "kelvo/gui/attendance_page.h"

#include <set>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include "kelvo/case/choices.h"
#include "kelvo/gui/date_field.h"
#include "kelvo/gui/helpers.h"

namespace kelvo::gui::window {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

}  // namespace

AttendancePage::AttendancePage(QWidget* parent, PageCommand command)
    : FieldPage(parent, fields::Step::attendance, std::move(command)) {
    build();
}

// A name other than these two adds nothing.
void AttendancePage::custom(std::string_view name) {
    if (name == fields::CALENDAR_ENTRY) entry_row();
    if (name == fields::CALENDAR_TABLE) table_row();
}

// The vacation and cleaning-day entry: kind, start, end and the button that adds the row.
void AttendancePage::entry_row() {
    QFrame* row = custom_row({0, 10});
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    auto label = [&](const char* text) {
        auto* l = new QLabel(u(text), row);
        h->addWidget(l);
        h->addSpacing(4);
    };
    label("구분");
    QStringList kinds;
    for (auto k : cases::choices::CALENDAR_KINDS) kinds << QString::fromUtf8(k.data(), static_cast<qsizetype>(k.size()));
    kind_ = new widgets::ChoiceBox(kinds, row);
    kind_->setMinimumContentsLength(10);
    h->addWidget(kind_);
    h->addSpacing(12);
    label("시작일");
    start_ = new QLineEdit(row);
    widgets::keep_one_line(start_);
    // About 13 characters: a date with room to spare.
    start_->setFixedWidth(start_->fontMetrics().horizontalAdvance(QString(13, '0')) + 22);
    h->addWidget(start_);
    h->addSpacing(4);
    h->addWidget(widgets::date_button(start_, widgets::DatePick::replace, row));
    h->addSpacing(12);
    label("종료일");
    end_ = new QLineEdit(row);
    widgets::keep_one_line(end_);
    // Works before any layout pass, because setFixedWidth() has already resized start_.
    end_->setFixedWidth(start_->width());
    h->addWidget(end_);
    h->addSpacing(4);
    h->addWidget(widgets::date_button(end_, widgets::DatePick::replace, row));
    h->addSpacing(12);
    auto* add = new QPushButton(u("행 추가"), row);
    add->setObjectName("secondary");
    QObject::connect(add, &QPushButton::clicked, this, [this] { run(ADD_CALENDAR_ROW); });
    h->addWidget(add);
    h->addStretch(1);
}

// The rows entered so far, with the button that deletes the selected ones.
void AttendancePage::table_row() {
    QFrame* row = custom_row({0, 4});
    auto* g = new QGridLayout(row);
    g->setContentsMargins(0, 0, 0, 0);
    g->setColumnStretch(0, 1);
    table_ = new QTableWidget(0, 3, row);
    table_->setHorizontalHeaderLabels({u("구분"), u("시작일"), u("종료일")});
    table_->verticalHeader()->setVisible(false);
    table_->verticalHeader()->setDefaultSectionSize(32);
    table_->setColumnWidth(0, 120);
    table_->setColumnWidth(1, 150);
    table_->setColumnWidth(2, 150);
    table_->horizontalHeader()->setStretchLastSection(false);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setShowGrid(false);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for the header and five rows: 5 * 32 + 2 = 162 pixels below the header. The 32 must
    // match the default section size set above, or rows are cut off.
    table_->setFixedHeight(table_->horizontalHeader()->sizeHint().height() + 5 * 32 + 2);
    g->addWidget(table_, 0, 0);
    auto* del = new QPushButton(u("선택 행 삭제"), row);
    del->setObjectName("secondary");
    QObject::connect(del, &QPushButton::clicked, this, [this] { run(DELETE_CALENDAR_ROWS); });
    g->setColumnMinimumWidth(1, 10);
    g->addWidget(del, 0, 2, Qt::AlignTop);
}

// Same order as the table's columns. The dates are trimmed text, not checked here.
std::array<QString, 3> AttendancePage::calendar_entry() const {
    return {kind_->value().trimmed(), start_->text().trimmed(), end_->text().trimmed()};
}

void AttendancePage::append_row(const std::array<QString, 3>& cells) {
    const int r = table_->rowCount();
    table_->insertRow(r);
    for (int c = 0; c < 3; ++c) {
        auto* item = new QTableWidgetItem(cells[static_cast<size_t>(c)]);
        item->setTextAlignment(Qt::AlignCenter);
        // The table takes ownership of the item.
        table_->setItem(r, c, item);
    }
}

// Only the dates are cleared; the kind stays chosen for the next row.
void AttendancePage::add_calendar_row(const std::array<std::string, 3>& cells) {
    append_row({qs(cells[0]), qs(cells[1]), qs(cells[2])});
    start_->clear();
    end_->clear();
}

// Each selected cell is an item of its own, so the set reduces a row's three cells to one index.
// Rows go from the bottom up because a removal shifts those below: with 1 and 3 selected, removing
// 1 first would turn 3 into 2.
void AttendancePage::delete_selected_rows() {
    std::set<int> rows;
    for (auto* item : table_->selectedItems()) rows.insert(item->row());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) table_->removeRow(*it);
}

Json AttendancePage::calendar_rows() const {
    Json rows = Json::array();
    for (int r = 0; r < table_->rowCount(); ++r) {
        auto cell = [&](int c) {
            auto* item = table_->item(r, c);
            // A cell without an item is written as an empty string.
            return item ? us(item->text()) : std::string();
        };
        rows.push_back(Json{{"kind", cell(0)}, {"start", cell(1)}, {"end", cell(2)}});
    }
    return rows;
}

// Without an array under this key the rows already shown stay; an empty array clears them.
void AttendancePage::load(const Json& values) {
    FieldPage::load(values);
    auto rows = values.find("school_calendar");
    if (rows == values.end() || !rows->is_array()) return;
    // Emptied first, so loading again replaces the rows instead of adding to them.
    table_->setRowCount(0);
    for (const auto& row : *rows) {
        // A missing key gives an empty cell.
        auto cell = [&](const char* key) { return qs(row.value(key, std::string())); };
        append_row({cell("kind"), cell("start"), cell("end")});
    }
}

}  // namespace kelvo::gui::window
