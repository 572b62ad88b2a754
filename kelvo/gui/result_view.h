// What the result step shows for the pages now typed, without Qt: its state line, the
// summary table, the month calendars and the report text. Built from the case and its
// result; every number comes from the calculation, nothing is judged here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kelvo/case/calc.h"
#include "kelvo/case/typed_case.h"
#include "kelvo/types.h"

namespace kelvo::gui {

// One row of the summary: the daily-rate part, a month of the monthly part, or the total.
struct SummaryRow {
    std::string label;                     // "일급제", "2026-03" or "합계"
    std::string period;                    // "2026-03-02 ~ 2026-03-20"
    std::string paid_days;                 // "17일", "14 / 27일"
    std::vector<std::optional<Won>> paid;  // per column of Summary::allowances; none: not this row's
    Won amount = 0;
    bool total = false;
    bool operator==(const SummaryRow&) const = default;
};

struct Summary {
    std::vector<std::string> allowances;  // the allowances paid in some month, in their order
    std::vector<SummaryRow> rows;         // the last row is the total
    bool operator==(const Summary&) const = default;
};

enum class DayState { paid, unpaid, outside };

struct CalendarDay {
    Date day;
    DayState state = DayState::outside;
    std::string reason;
    std::string holiday;          // the public holiday's name, if any
    bool weekly_holiday = false;  // the pattern's weekly-holiday weekday
    bool monthly = false;         // judged by the monthly part (else by the daily part or none)
    bool operator==(const CalendarDay&) const = default;
};

// Every day of one calendar month, the first on the month's first.
struct CalendarMonth {
    YearMonth month;
    std::vector<CalendarDay> days;
    bool operator==(const CalendarMonth&) const = default;
};

Summary make_summary(const calc::CaseResult& result);
// One month for each calendar month the contract touches.
std::vector<CalendarMonth> make_calendars(const cases::Case& c, const calc::CaseResult& result);

// The result step for the pages now typed.
struct LiveResult {
    enum class State { computed, problems, unconverted };
    State state = State::problems;
    std::string headline;                    // the state line: total, problem count or the field's fault
    std::vector<std::string> problems;       // listed under "■ 확인 필요"
    std::optional<std::string> fault_field;  // the key of a field that does not convert
    std::string report;                      // the report text (empty when a field does not convert)
    Summary summary;                         // empty unless computed
    std::vector<CalendarMonth> calendars;    // empty unless computed
    // What the document of the result names in its heading.
    struct Heading {
        std::string name, job, period, wage_system, total;
        std::vector<std::string> standards;  // the wage-standard files in use, by file name
        bool operator==(const Heading&) const = default;
    } heading;
    bool operator==(const LiveResult&) const = default;
};

}  // namespace kelvo::gui
