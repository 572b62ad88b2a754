// The input pages as one table: every row of the five input pages in screen order (card
// titles, fields bound to case-file members, notes and the few rows with their own widgets).
// The window builds its pages from it and the controller names a field by its label from it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvo::gui::fields {

enum class Step { worker, contract, substitute, attendance, wage, result };
inline constexpr int STEP_COUNT = 6;

enum class RowKind {
    section,  // a card with `label` as its title
    text,     // a one-line text field
    choice,   // a choice box over `choices`
    number,   // a text field for a number
    money,    // a text field for an amount in won: thousands separators shown, plain digits kept
    date,     // a text field for one date, with a calendar pop-up
    dates,    // a text field for a list of dates, with a calendar that adds one
    check,    // a check box (a true/false member)
    note,     // a note across the card
    button,   // a command button (`key` names the command)
    custom,   // a row the page draws itself (`key` names it)
};

struct Row {
    RowKind kind;
    std::string key;  // the case-file member of a field; `amount_<allowance>` for an amount
    std::string label;
    std::string note;  // the hint under a field
    int width = 0;     // characters; from WIDE_WIDTH on, the field spans both columns
    std::vector<std::string_view> choices;

    bool is_field() const { return kind == RowKind::text || kind == RowKind::choice || kind == RowKind::number ||
                                   kind == RowKind::money || kind == RowKind::date || kind == RowKind::dates ||
                                   kind == RowKind::check; }
};

inline constexpr int WIDE_WIDTH = 40;
// Fields of the wage page keyed by this prefix and an allowance name hold that allowance's amount.
inline constexpr std::string_view AMOUNT_PREFIX = "amount_";

// The rows of one input page, in screen order (none for the result page).
const std::vector<Row>& rows(Step step);
// Every field of the input pages in screen order, with its page.
struct Field {
    Step step;
    const Row* row;
};
const std::vector<Field>& all_fields();

// The custom rows and command buttons the pages draw or connect themselves.
inline constexpr std::string_view CALENDAR_ENTRY = "calendar_entry";
inline constexpr std::string_view CALENDAR_TABLE = "calendar_table";
inline constexpr std::string_view WEEK_NUMBERS = "week_numbers";
inline constexpr std::string_view AUTOFILL = "autofill";

}  // namespace kelvo::gui::fields
