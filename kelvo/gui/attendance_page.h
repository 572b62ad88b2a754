// Step page: vacation periods and cleaning days (a table of rows), attendance, the weekly
// holiday decisions and the monthly paid-day changes.
#pragma once

#include <array>
#include <string>

#include <QLineEdit>
#include <QTableWidget>

#include "kelvo/gui/field_page.h"

namespace kelvo::gui::window {

class AttendancePage : public FieldPage {
public:
    // Command names: fields::WEEK_NUMBERS and ADD_CALENDAR_ROW.
    static constexpr std::string_view ADD_CALENDAR_ROW = "add_calendar_row";
    static constexpr std::string_view DELETE_CALENDAR_ROWS = "delete_calendar_rows";
    AttendancePage(QWidget* parent, PageCommand command);

    widgets::ChoiceBox* calendar_kind() const { return kind_; }
    QLineEdit* calendar_start() const { return start_; }
    QLineEdit* calendar_end() const { return end_; }
    QTableWidget* calendar_table() const { return table_; }

    // The entry fields' texts, trimmed: kind, start, end.
    std::array<QString, 3> calendar_entry() const;
    // Adds a checked row and empties the date fields.
    void add_calendar_row(const std::array<std::string, 3>& cells);
    void delete_selected_rows();
    // The rows as the case file holds them.
    Json calendar_rows() const;

    void load(const Json& values) override;

protected:
    void custom(std::string_view name) override;

private:
    void entry_row();
    void table_row();
    void append_row(const std::array<QString, 3>& cells);

    widgets::ChoiceBox* kind_ = nullptr;
    QLineEdit* start_ = nullptr;
    QLineEdit* end_ = nullptr;
    QTableWidget* table_ = nullptr;
};

}  // namespace kelvo::gui::window
