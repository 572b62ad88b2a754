/*
 * Holds the one process-wide wage standard and finds the amount in force on a date. install fills
 * it and rebuilds the derived values; current and derived throw until that has happened, while
 * held and held_derived hand out the same objects unchecked.
 */
#include "kelvo/rules/standard.h"

#include <stdexcept>

namespace kelvo::rules::standard {

namespace {

// Function-local statics: the tables' named references bind to these before main runs.
Standard& storage() {
    static Standard s;
    return s;
}

Derived& derived_storage() {
    static Derived d;
    return d;
}

bool& installed_flag() {
    static bool b = false;
    return b;
}

const Dated::Step& step_at(const std::vector<Dated::Step>& steps, Date d) {
    if (steps.empty()) throw std::logic_error("wage standard: an amount has no value");
    const Dated::Step* found = &steps.front();
    for (const auto& s : steps) {
        // Relies on ascending `from`: with steps on the 10th and 20th, the 15th stops at the
        // second and returns the first.
        if (s.from > d) break;
        found = &s;
    }
    return *found;
}

}  // namespace

Won Dated::at(bool school_side, Date d) const { return step_at(school_side ? school : office, d).value; }

void install(Standard s) {
    Standard& st = storage();
    // Assigned in place, so references taken earlier through held() see the new values.
    st = std::move(s);
    Derived& d = derived_storage();
    d = Derived{};
    if (!st.regular_bonus_months.empty())
        d.regular_bonus_per_payment = st.regular_bonus_annual / static_cast<Won>(st.regular_bonus_months.size());
    for (const auto& h : st.holidays) {
        d.holiday_years.insert(year_of(h.day));
        // Points into st.holidays, so this must follow the move; emplace keeps the first entry of
        // a repeated day.
        d.holiday_by_day.emplace(to_days(h.day).time_since_epoch().count(), &h);
    }
    installed_flag() = true;
}

bool installed() { return installed_flag(); }

const Standard& current() {
    if (!installed_flag()) throw std::logic_error("wage standard used before it was loaded");
    return storage();
}

const Derived& derived() {
    if (!installed_flag()) throw std::logic_error("wage standard used before it was loaded");
    return derived_storage();
}

const Standard& held() { return storage(); }
const Derived& held_derived() { return derived_storage(); }

}  // namespace kelvo::rules::standard
