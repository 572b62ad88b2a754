/*
 * Lays out a calculation as Korean text for a fixed-width font, written front to back into one
 * ReportText buffer. Both render_result overloads turn a result that is not ok into the list of
 * problems; otherwise they hand render the typed record and a weekly-hours figure. From there the
 * heading, wage-system segments, daily block, monthly blocks, grand total and warnings follow in
 * that order. Columns are counted in display cells, where a Hangul syllable takes two, so padding
 * by byte count fits only the ASCII pieces.
 */
#include "kelvo/case/report.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

#include "kelvo/case/report_text.h"
#include "kelvo/format.h"

namespace kelvo::cases::report {

namespace {

using rules::monthly::MonthlyResult;
using format::Align;
using format::short_number;

// 74 box-drawing dashes.
constexpr auto RULE_CHARS = [] {
    // Each dash is U+2500, three bytes in UTF-8 (E2 94 80), so the array holds 222 bytes and i
    // steps by three.
    std::array<char, 74 * 3> a{};
    for (std::size_t i = 0; i < a.size(); i += 3) {
        a[i] = '\xe2';
        a[i + 1] = '\x94';
        a[i + 2] = '\x80';
    }
    return a;
}();
// The array has no terminating zero, so the length must be given here.
constexpr std::string_view RULE_LINE(RULE_CHARS.data(), RULE_CHARS.size());

// "O" or "X" right-aligned in n characters.
void mark(ReportText& out, bool b, std::size_t n) {
    // n must be at least 1, since n - 1 is unsigned and would wrap at 0.
    out.spaces(n - 1);
    out.add(b ? 'O' : 'X');
}

// a + b + times × factor as short_number(Rational) writes it: the double nearest to the exact sum.
std::string short_sum(std::int64_t a, std::int64_t b, std::int64_t times, const rules::Exact& factor) {
    // The sum stays exact until the single conversion at the end. With 20 worked days, 1 paid
    // leave day and 4 weeks at a factor of 4/5, it is 20 + 1 + 16/5 = 121/5, shown from the double
    // 24.2.
    return short_number((rules::Exact(a) + rules::Exact(b) + rules::Exact(times) * factor).to_double());
}

// Writes the daily-rate part: the rates, the day counts, the pay, then one row per week. The gross
// pay comes in finished because render also needs it for the grand total.
void daily_block(ReportText& out, const rules::daily::DailyResult& d, Won gross) {
    out.line("■ 일급제 (시급제)");
    out.line(RULE_LINE);
    const std::string hours = short_number(d.daily_hours);
    // With several rates no single hourly wage describes the contract, so each period gets its own
    // line with its own paid days. With one period or none, the wage and daily pay of the whole
    // result are shown.
    if (d.rate_periods.size() > 1) {
        out.line("   [단가별 산정 — 각 유급일에 적용되는 시간급]");
        for (const auto& p : d.rate_periods) {
            out.add("   ");
            out.add(iso(p.start));
            out.add(" ~ ");
            out.add(iso(p.end));
            out.add(": 시간급 ");
            out.won(p.hourly_wage);
            out.add("원 × ");
            out.add(hours);
            out.add("시간 = 일급 ");
            out.won(p.daily_pay);
            out.add("원 × ");
            // The weekly-holiday days of a period are already a product, so they go in as the
            // factor with a multiplier of 1, which makes this a plain sum of three day counts.
            out.add(short_sum(p.worked_days, p.paid_leave_days, 1, p.weekly_holiday_days));
            out.line("일");
        }
        out.line("   ※ 구간별 금액을 합산한 뒤 10원 단위로 절사합니다.");
    } else {
        out.add("   시간급          ");
        out.won(d.hourly_wage);
        out.line(" 원");
        out.add("   1일 보수액      ");
        out.won(d.daily_pay);
        out.add(" 원  = ");
        out.won(d.hourly_wage);
        out.add(" × ");
        out.add(hours);
        out.line("시간");
    }
    out.add("   근로일          ");
    out.number(d.worked_days);
    out.line(" 일");
    out.add("   유급휴일        ");
    out.number(d.paid_leave_days);
    out.line(" 일");
    out.add("   주휴            ");
    out.add(short_sum(0, 0, d.weekly_holiday_weeks, d.holiday_factor));
    out.add(" 일  (");
    out.number(d.weekly_holiday_weeks);
    out.add("주 × 계수 ");
    out.add(short_sum(0, 0, 1, d.holiday_factor));
    out.line(")");
    out.add("   유급일수 합계   ");
    out.add(short_sum(d.worked_days, d.paid_leave_days, d.weekly_holiday_weeks, d.holiday_factor));
    out.line(" 일");
    out.add("   지급액          ");
    out.won(gross);
    out.line(" 원");
    out.end_line();
    out.line("   [주차별 주휴 판정]");
    out.line("     주차  주휴일         소정  결근  근로관계  개근  15h  방학  판정");
    for (const auto& w : d.weeks) {
        out.add("     ");
        // The stored index is one less than the week number shown. week_numbers_text adds 1 in the
        // same way, and users type those numbers back in, so the two must stay in step.
        out.number(w.index + 1, 3);
        out.add("   ");
        out.add(iso(w.holiday));
        out.add("  ");
        out.number(w.scheduled_days, 5);
        out.number(w.absent_days, 6);
        mark(out, w.employed, 8);
        mark(out, w.perfect, 6);
        mark(out, w.hours_ok, 5);
        mark(out, w.vacation_ok, 6);
        out.add("     ");
        out.add(w.applied() ? "○" : "×");
        // This asks whether a manual decision exists, not which way it went: a week refused by
        // hand carries the note as well. The outcome itself is the sign before it.
        if (w.override) out.add(" (수기확정)");
        out.end_line();
    }
    out.end_line();
}


// Indexes into the judgements of a month (at most 31), on the stack unless there are more.
class Indexes {
public:
    // For n up to 32 the array inside the object is used; 33 would go to the heap. data_ is
    // declared last so that both stores exist before this initializer touches them. The local
    // slots start uninitialised and must be written before they are read. As data_ can point into
    // the object itself, an Indexes must not be copied or moved.
    explicit Indexes(std::size_t n) : data_(n <= local_.size() ? local_.data() : (heap_.resize(n), heap_.data())) {}
    std::uint32_t& operator[](std::size_t i) { return data_[i]; }

private:
    std::array<std::uint32_t, 32> local_;
    std::vector<std::uint32_t> heap_;
    std::uint32_t* data_;
};

// The days of the month grouped by their judgement (paid, reason, in the window), the groups
// in the order of their first day, twelve days to a line.
void day_groups(ReportText& out, const MonthlyResult& m) {
    const auto& days = m.day_judgements;
    const std::size_t n = days.size();
    // The group of each day, each group's first and last day, and the next day of the same group.
    Indexes group_of(n), first_of(n), last_of(n), next_of(n);
    // Each group is a linked list threaded through next_of, so one pass over the days is enough
    // and no group needs a container. If days 1 and 3 share a judgement and day 2 differs,
    // first_of is {0, 1}, last_of is {2, 1} and next_of[0] is 2.
    std::size_t groups = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& j = days[i];
        const auto same = [&](std::size_t g) {
            const auto& f = days[first_of[g]];
            return f.paid == j.paid && f.in_window == j.in_window && f.reason == j.reason;
        };
        // Mostly the group of the day before; else the first that matches, or a new one.
        std::size_t g = i > 0 ? group_of[i - 1] : 0;
        // On the first day g and groups are both 0, so the test stops before same() reads an unset
        // first_of entry. After the search, g equal to groups means that no group matched.
        if (g == groups || !same(g))
            for (g = 0; g < groups && !same(g);) ++g;
        const auto day = static_cast<std::uint32_t>(i);
        // A new group records its first day; an existing one links its previous last day to this
        // one. That link has to be made before last_of moves on below.
        if (g == groups) first_of[groups++] = day;
        else next_of[last_of[g]] = day;
        last_of[g] = day;
        group_of[i] = static_cast<std::uint32_t>(g);
    }
    constexpr std::string_view DOT = " · ";
    // The state words are two Hangul syllables, hence 4 cells, and the dot with its spaces takes 3
    // cells though it is 4 bytes long. A reason 10 cells wide makes 17, so 13 spaces follow; a
    // label over 30 cells is not cut and pushes its days to the right.
    constexpr std::size_t LABEL_CELLS = 30, STATE_CELLS = 4, DOT_CELLS = 3;
    for (std::size_t g = 0; g < groups; ++g) {
        const auto& f = days[first_of[g]];
        out.add("     ");
        // Paid is tested first, so the window only decides between the two words for unpaid days.
        out.add(f.paid ? "유급" : f.in_window ? "무급" : "제외");
        out.add(DOT);
        out.add(f.reason);
        const std::size_t cells = STATE_CELLS + DOT_CELLS + format::width(f.reason);
        if (cells < LABEL_CELLS) out.spaces(LABEL_CELLS - cells);
        out.add(' ');
        std::size_t on_line = 0;
        for (std::size_t i = first_of[g];; i = next_of[i]) {
            // The line is broken before a thirteenth day rather than after the twelfth, so a group
            // of exactly twelve leaves no empty line behind. The indent of 5 + 30 + 1 cells puts
            // the next day under the first one.
            if (on_line == 12) {
                out.end_line();
                out.spaces(5 + LABEL_CELLS + 1);
                on_line = 0;
            }
            if (on_line > 0) out.add(", ");
            out.number(day_of(days[i].day));
            out.add("일");
            ++on_line;
            // The last day of a group has no next_of entry, so the loop must leave here before
            // stepping on.
            if (i == last_of[g]) break;
        }
        out.end_line();
    }
}

// The column heads of the amounts table.
const std::string& items_header() {
    // Built on the first call and kept. The widths 16, 13, 13, 2, 10 and 13 are repeated by hand
    // in the rows and the total line of monthly_block, so a change here has to be made there too.
    static const std::string header = "   " + format::pad("항목", 16) + format::pad("기준월액", 13, Align::RIGHT) +
                                      format::pad("적용월액", 13, Align::RIGHT) + "  " + format::pad("방식", 10) +
                                      format::pad("지급액", 13, Align::RIGHT);
    return header;
}

std::size_t basis_cells(rules::monthly::Basis b) {
    using rules::monthly::Basis;
    // The widths of these two bases are measured once; any other basis is measured at each call.
    static const std::size_t prorate = format::width(text(Basis::PRORATE)), full = format::width(text(Basis::FULL));
    return b == Basis::PRORATE ? prorate : b == Basis::FULL ? full : format::width(text(b));
}

// Display cells of an item's name: mostly one of the allowances, at its place in their list.
std::size_t name_cells(std::string_view name, std::size_t index) {
    using rules::monthly::ALLOWANCE_NAMES;
    static const auto cells = [] {
        std::array<std::size_t, ALLOWANCE_NAMES.size()> a{};
        for (std::size_t i = 0; i < a.size(); ++i) a[i] = format::width(ALLOWANCE_NAMES[i]);
        return a;
    }();
    // The index is only a hint. The name is compared as well, so an item out of its usual place,
    // or beyond the list, is still measured correctly.
    return index < cells.size() && name == ALLOWANCE_NAMES[index] ? cells[index] : format::width(name);
}

// Writes one month: the window and day counts, the grouped day judgements, then the table of items
// with its total.
void monthly_block(ReportText& out, const MonthlyResult& m) {
    out.add("■ 월급제  (");
    out.add(month_text(m.month));
    out.line(")");
    out.line(RULE_LINE);
    if (m.vacation_month) out.line("   방학기간 포함 월 — 기본급·직무관련수당·정액급식비 일할계산");
    if (m.window) {
        out.add("   산정 구간       ");
        out.add(iso(m.window->first));
        out.add(" ~ ");
        out.line(iso(m.window->second));
    }
    out.add("   해당 월 유급일수 ");
    out.number(m.month_paid_days);
    out.add(" 일   산정 유급일수 ");
    out.number(m.counted_paid_days);
    out.line(" 일");
    out.add("   달력 자동판정     ");
    out.number(m.calendar_paid_days);
    out.add(" 일   날짜 미지정 추가 ");
    // Zero and positive counts get a plus sign here, while a negative one brings its own minus.
    if (m.extra_paid_holidays >= 0) out.add('+');
    out.number(m.extra_paid_holidays);
    out.line(" 일");
    if (m.counted_paid_days_overridden) out.line("   ※ 산정 유급일수는 담당자 수기 확정값입니다.");
    out.end_line();
    out.line("   [날짜별 유·무급 판정]");
    day_groups(out, m);
    out.end_line();
    out.line(items_header());
    for (std::size_t i = 0; i < m.items.size(); ++i) {
        const auto& item = m.items[i];
        out.add("   ");
        out.padded(item.name, name_cells(item.name, i), 16);
        out.won(item.base_monthly, 13);
        // An amount that gives no whole number here is written through the exact-value overload,
        // in the same 13-character column.
        if (const auto whole = item.applied_monthly.trunc_if_fits())
            out.won(*whole, 13);  // truncated toward zero, as for any amount shown
        else
            out.won(item.applied_monthly.rational(), 13);
        out.add("  ");
        // The basis, with the item's own paid days where they differ from the month's.
        const std::string_view basis = rules::monthly::text(item.basis);
        std::size_t cells = basis_cells(item.basis);
        out.add(basis);
        if (item.paid_days && *item.paid_days != m.counted_paid_days) {
            char buf[24];
            const std::string_view days(buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, *item.paid_days).ptr - buf));
            out.add(' ');
            out.add(days);
            out.add("일");
            // The suffix is a space, the digits and one syllable of two cells, so 15 days add 1 +
            // 2 + 2 = 5. Counting the syllable's three bytes instead would shift the amount
            // column.
            cells += 1 + days.size() + 2;
        }
        if (cells < 10) out.spaces(10 - cells);
        out.won(item.amount, 13);
        out.end_line();
    }
    out.add("   ");
    out.padded("합계", 16);
    // Skips the two amount columns, the gap and the basis column, so that the total ends under the
    // item amounts.
    out.spaces(13 + 13 + 2 + 10);
    out.won(m.total(), 13);
    out.end_line();
    out.end_line();
}

// The sum of the parts as CaseResult::total() gives it, from the daily part's pay worked out once.
Won total(const calc::CaseResult& r, Won daily_pay) {
    // The limit is compared before adding, because signed overflow is undefined: max - part cannot
    // overflow for a positive part, nor min - part for one that is zero or negative. If a running
    // sum would leave the range, the whole total is taken from r.total() instead.
    constexpr Won max = std::numeric_limits<Won>::max(), min = std::numeric_limits<Won>::min();
    Won sum = daily_pay;
    for (const auto& m : r.monthly_results) {
        const Won part = m.total();
        if (part > 0 ? sum > max - part : sum < min - part) return r.total();  // beyond 64 bits on the way
        sum += part;
    }
    return sum;
}

// A rough size in bytes for the first reservation; a low guess costs only a reallocation. One
// segment and two months, with an empty name, no daily part and no warnings, give 512 + 64 + 4096
// = 4672.
std::size_t expected_size(const model::CaseData& c, const calc::CaseResult& r) {
    std::size_t n = 512 + c.name.size() + 64 * r.segments.size() + 2048 * r.monthly_results.size();
    if (r.daily) n += 1024 + 96 * r.daily->weeks.size() + 160 * r.daily->rate_periods.size();
    for (const auto& w : r.warnings) n += 8 + w.size();
    return n;
}

// The report from the texts as typed and the weekly hours that go with them.
std::string render(const model::CaseData& c, double weekly_hours, const calc::CaseResult& r) {
    // Worked out once for both the daily block and the grand total; without a daily part it adds
    // 0.
    const Won daily_pay = r.daily ? r.daily->gross_pay() : 0;
    ReportText out(expected_size(c, r));
    out.add("■ ");
    out.add(c.name);
    out.add("  (");
    out.add(c.job_type);
    out.add(" / ");
    out.add(c.contract_type);
    out.line(")");
    out.add("   계약기간  ");
    out.add(c.start);
    out.add(" ~ ");
    out.add(c.end);
    out.add("   주 ");
    out.add(short_number(weekly_hours));
    out.add("시간 (");
    out.add(c.workdays);
    out.add(", 주휴 ");
    out.add(c.weekly_holiday);
    out.line(")");
    out.end_line();
    out.line("■ 임금체계");
    for (const auto& s : r.segments) {
        out.add("   ");
        out.add(rules::wage_system::text(s.system));
        out.add("   ");
        out.add(iso(s.start));
        out.add(" ~ ");
        out.add(iso(s.end));
        out.add("   (");
        out.number(s.days());
        out.line("일)");
    }
    out.end_line();
    if (r.daily) daily_block(out, *r.daily, daily_pay);
    for (const auto& m : r.monthly_results) monthly_block(out, m);
    out.line(RULE_LINE);
    out.add("   지급액 합계   ");
    out.won(total(r, daily_pay));
    out.line(" 원");
    if (!r.warnings.empty()) {
        out.end_line();
        out.line("■ 유의사항");
        for (const auto& w : r.warnings) {
            out.add("   · ");
            out.line(w);
        }
    }
    // finish() can only be called on an rvalue and moves the text out, so it has to be the last
    // use of out.
    return std::move(out).finish();
}

}  // namespace

std::string render_problems(const std::vector<std::string>& problems) {
    // The 8 bytes per problem cover the 6-byte bullet prefix and the line break.
    std::size_t n = 32;
    for (const auto& p : problems) n += 8 + p.size();
    ReportText out(n);
    out.line("■ 확인 필요");
    for (const auto& p : problems) {
        out.add("   · ");
        out.line(p);
    }
    return std::move(out).finish();
}

// The weekly hours come from the interpreted contract, so no text has to be read again and nothing
// needs catching here.
std::string render_result(const Case& c, const calc::CaseResult& r) {
    if (!r.ok()) return render_problems(r.problems);
    return render(c.raw(), c.contract.weekly_hours(), r);
}

std::string render_result(const model::CaseData& c, const calc::CaseResult& r) {
    if (!r.ok()) return render_problems(r.problems);
    double weekly = 0.0;
    // Only a ValidationError is absorbed, leaving the hours at 0 while the rest of the report is
    // still written. Any other exception reaches the caller.
    try {
        weekly = c.weekly_hours();
    } catch (const ValidationError&) {
    }
    return render(c, weekly, r);
}

std::string week_numbers_text(const calc::CaseResult& r) {
    // A missing daily part and a daily part without weeks get the same sentence, so the text is
    // never empty.
    if (!r.daily || r.daily->weeks.empty()) return std::string(NO_WEEKS_TEXT);
    ReportText out(128 + 64 * r.daily->weeks.size());
    out.line("발생·미발생 확정값에는 아래 번호를 입력하세요.");
    out.end_line();
    for (const auto& w : r.daily->weeks) {
        out.number(w.index + 1);
        out.add("주차: ");
        out.add(iso(w.start));
        out.add(" ~ ");
        out.add(iso(w.end));
        out.add("  (주휴일 ");
        out.add(iso(w.holiday));
        out.line(")");
    }
    return std::move(out).finish();
}

}  // namespace kelvo::cases::report
