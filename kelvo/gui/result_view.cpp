/*
 * Converts a calculation's result into the plain rows and days the result step shows. make_summary
 * first settles which allowance columns exist, then builds the rows against that list, so that
 * each row's paid has one entry per column. make_calendars collects the judged days by date, then
 * walks whole calendar months and marks the days without a judgement as outside.
 */
#include "kelvo/gui/result_view.h"

#include <map>

#include "kelvo/format.h"
#include "kelvo/rules/holidays.h"
#include "kelvo/rules/workdays.h"

namespace kelvo::gui {

namespace {

using rules::monthly::MonthlyResult;

std::string span_text(Date a, Date b) { return iso(a) + " ~ " + iso(b); }
// Within a month the row's label gives the year and month: the days alone, "03-16 ~ 03-31".
std::string short_span(Date a, Date b) { return iso(a).substr(5) + " ~ " + iso(b).substr(5); }

// Requires r.daily to be set, which make_summary checks. The paid entries are all left empty, one
// per column, so the allowance cells stay blank; without a stretch the period is empty too.
SummaryRow daily_row(const calc::CaseResult& r, std::size_t columns) {
    const auto& d = *r.daily;
    const auto span = r.daily_stretch();
    return {.label = "일급제",
            .period = span ? span_text(span->first, span->second) : std::string(),
            .paid_days = format::short_number(d.total_paid_days()) + "일",
            .paid = std::vector<std::optional<Won>>(columns),
            .amount = d.gross_pay()};
}

SummaryRow month_row(const MonthlyResult& m, const std::vector<std::string>& columns) {
    SummaryRow row{.label = month_text(m.month),
                   .period = m.window ? short_span(m.window->first, m.window->second) : std::string(),
                   .paid_days = std::to_string(m.counted_paid_days) + " / " + std::to_string(m.month_paid_days) + "일",
                   .amount = m.total()};
    for (const auto& name : columns) {
        // Starts at 0, not empty: a month without this item shows zero, unlike the blank of the
        // daily row.
        std::optional<Won> paid = 0;
        for (const auto& item : m.items)
            if (item.name == name) paid = item.amount;
        row.paid.push_back(paid);
    }
    return row;
}

}  // namespace

Summary make_summary(const calc::CaseResult& result) {
    Summary s;
    for (auto name : rules::monthly::ALLOWANCE_NAMES) {
        bool paid = false;
        for (const auto& m : result.monthly_results)
            for (const auto& item : m.items) paid = paid || (item.name == name && item.amount != 0);
        // A column is kept when at least one month has a non-zero amount, so an allowance that is
        // zero throughout takes no column.
        if (paid) s.allowances.emplace_back(name);
    }
    if (result.daily) s.rows.push_back(daily_row(result, s.allowances.size()));
    for (const auto& m : result.monthly_results) s.rows.push_back(month_row(m, s.allowances));
    // The totals are taken from the result, not added up from the rows above.
    SummaryRow total{.label = "합계", .amount = result.total(), .total = true};
    for (const auto& name : s.allowances) total.paid.emplace_back(result.allowance_total(name));
    s.rows.push_back(std::move(total));
    return s;
}

std::vector<CalendarMonth> make_calendars(const cases::Case& c, const calc::CaseResult& result) {
    std::map<Date, CalendarDay> judged;
    if (result.daily)
        for (const auto& j : result.daily->day_judgements)
            judged[j.day] = {j.day, j.paid ? DayState::paid : DayState::unpaid, j.reason.str()};
    // Runs after the daily part, so a day judged by both takes the monthly judgement. Days outside
    // the month's window are skipped and cannot overwrite a daily one.
    for (const auto& m : result.monthly_results)
        for (const auto& j : m.day_judgements)
            if (j.in_window) judged[j.day] = {j.day, j.paid ? DayState::paid : DayState::unpaid, j.reason.str(), {}, false, true};
    const int holiday_weekday = c.contract.pattern().weekly_holiday_index();
    std::vector<CalendarMonth> out;
    // A contract from 2026-03-16 to 2026-05-10 gives March, April and May, each with all its days;
    // 1 to 15 March, having no judgement, come out as outside.
    for (YearMonth m = year_month(c.start()); m <= year_month(c.end()); m += std::chrono::months{1}) {
        CalendarMonth month{m, {}};
        for (Date d = first_day(m); d <= last_day(m); d = add_days(d, 1)) {
            auto it = judged.find(d);
            CalendarDay day = it != judged.end() ? it->second : CalendarDay{d, DayState::outside, "계약기간 외"};
            if (const auto* h = rules::holidays::public_holiday(d)) day.holiday = h->name;
            day.weekly_holiday = rules::workdays::weekday_index(d) == holiday_weekday;
            month.days.push_back(std::move(day));
        }
        out.push_back(std::move(month));
    }
    return out;
}

}  // namespace kelvo::gui
