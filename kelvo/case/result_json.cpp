/*
 * Turns a calculation result into JSON, with to_json assembling the top level from daily_json and
 * monthly_json. Quantities that may be fractional and are held exactly are written as
 * "numerator/denominator" text, so no precision is lost to floating point, while won amounts and
 * day counts are plain numbers. Parts that may be absent become null rather than losing their key,
 * and the ordered JSON type keeps the keys in the order written here.
 */
#include "kelvo/case/result_json.h"

namespace kelvo::calc {

namespace {

using Json = nlohmann::ordered_json;

// Works on a copy because canonicalize changes its object: it reduces the fraction and puts the
// sign on the numerator. 6/4 comes out as "3/2", and a whole 3 still carries its denominator as
// "3/1", so a reader can always split at the slash.
std::string fraction(const Rational& q) {
    Rational c = q;
    c.canonicalize();
    return c.get_num().get_str() + "/" + c.get_den().get_str();
}

Json daily_json(const rules::daily::DailyResult& d) {
    // Started as an explicit array so that a result without weeks gives [] and not null. The index
    // goes out as stored, one less than the week number in the text report. The override has three
    // states: null without a manual decision, else true or false, next to both the granted and the
    // applied flag.
    Json weeks = Json::array();
    for (const auto& w : d.weeks)
        weeks.push_back(Json{{"index", w.index},
                             {"start", iso(w.start)},
                             {"end", iso(w.end)},
                             {"holiday", iso(w.holiday)},
                             {"scheduled_days", w.scheduled_days},
                             {"absent_days", w.absent_days},
                             {"employed", w.employed},
                             {"perfect", w.perfect},
                             {"hours_ok", w.hours_ok},
                             {"vacation_ok", w.vacation_ok},
                             {"granted", w.granted},
                             {"override", w.override ? Json(*w.override) : Json(nullptr)},
                             {"applied", w.applied()}});
    // The pay of each period is given as an exact fraction before rounding, so it need not be a
    // whole number of won, unlike gross_pay below.
    Json periods = Json::array();
    for (const auto& p : d.rate_periods)
        periods.push_back(Json{{"start", iso(p.start)},
                               {"end", iso(p.end)},
                               {"hourly_wage", p.hourly_wage},
                               {"daily_pay", p.daily_pay},
                               {"worked_days", p.worked_days},
                               {"paid_leave_days", p.paid_leave_days},
                               {"weekly_holiday_days", fraction(p.weekly_holiday_days.rational())},
                               {"total_paid_days", fraction(p.total_paid_days())},
                               {"pay_before_rounding", fraction(p.pay_before_rounding())}});
    // daily_hours goes out as a floating-point number, unlike the holiday factor and the day sums
    // beside it, which are fraction texts.
    return Json{{"hourly_wage", d.hourly_wage},
                {"daily_hours", d.daily_hours},
                {"daily_pay", d.daily_pay},
                {"worked_days", d.worked_days},
                {"paid_leave_days", d.paid_leave_days},
                {"weekly_holiday_weeks", d.weekly_holiday_weeks},
                {"holiday_factor", fraction(d.holiday_factor.rational())},
                {"weekly_holiday_days", fraction(d.weekly_holiday_days())},
                {"total_paid_days", fraction(d.total_paid_days())},
                {"gross_pay", d.gross_pay()},
                {"weeks", weeks},
                {"rate_periods", periods},
                {"warnings", d.warnings}};
}

Json monthly_json(const rules::monthly::MonthlyResult& m) {
    // An item's paid_days is null when it has no count of its own. The applied monthly amount
    // stays an exact fraction here, whereas the text report truncates it to whole won.
    Json items = Json::array();
    for (const auto& i : m.items)
        items.push_back(Json{{"name", i.name},
                             {"base_monthly", i.base_monthly},
                             {"part_time_ratio", fraction(i.part_time_ratio.rational())},
                             {"applied_monthly", fraction(i.applied_monthly.rational())},
                             {"basis", std::string(rules::monthly::text(i.basis))},
                             {"amount", i.amount},
                             {"paid_days", i.paid_days ? Json(*i.paid_days) : Json(nullptr)}});
    // One entry per judged day, ungrouped, unlike the text report, which gathers equal judgements.
    Json days = Json::array();
    for (const auto& j : m.day_judgements)
        days.push_back(Json{{"day", iso(j.day)}, {"paid", j.paid}, {"reason", j.reason.str()}, {"in_window", j.in_window}});
    // Stays null for a month without a window; otherwise it holds the first and last day.
    Json window = nullptr;
    if (m.window) window = Json{{"start", iso(m.window->first)}, {"end", iso(m.window->second)}};
    return Json{{"year", year_of(m.month)},
                {"month", month_of(m.month)},
                {"window", window},
                {"month_paid_days", m.month_paid_days},
                {"counted_paid_days", m.counted_paid_days},
                {"work_paid_days", m.work_paid_days},
                {"part_time_ratio", fraction(m.part_time_ratio)},
                {"calendar_paid_days", m.calendar_paid_days},
                {"extra_paid_holidays", m.extra_paid_holidays},
                {"counted_paid_days_overridden", m.counted_paid_days_overridden},
                {"vacation_month", m.vacation_month},
                {"total", m.total()},
                {"items", items},
                {"day_judgements", days},
                {"warnings", m.warnings}};
}

}  // namespace

// There is no branch on ok(): a result with problems gets the same keys as a good one, so a reader
// should look at "ok" before using the total.
nlohmann::ordered_json to_json(const CaseResult& r) {
    Json segments = Json::array();
    for (const auto& s : r.segments)
        segments.push_back(Json{{"system", std::string(rules::wage_system::text(s.system))},
                                {"start", iso(s.start)},
                                {"end", iso(s.end)},
                                {"days", s.days()}});
    // Without monthly results this stays an empty array, while an absent daily part is null.
    Json monthly = Json::array();
    for (const auto& m : r.monthly_results) monthly.push_back(monthly_json(m));
    return Json{{"ok", r.ok()},
                {"total", r.total()},
                {"problems", r.problems},
                {"warnings", r.warnings},
                {"segments", segments},
                {"daily", r.daily ? daily_json(*r.daily) : Json(nullptr)},
                {"monthly_results", monthly}};
}

}  // namespace kelvo::calc
