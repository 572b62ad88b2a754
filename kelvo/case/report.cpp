#include "kelvo/case/report.h"

#include <map>
#include <tuple>

#include "kelvo/format.h"

namespace kelvo::cases::report {

namespace {

using rules::monthly::MonthlyResult;
using format::Align;
using format::pad;
using format::short_number;
using format::won;

std::string rule_line() {
    std::string s;
    for (int i = 0; i < 74; ++i) s += "─";
    return s;
}

std::string right(const std::string& s, size_t n) { return s.size() >= n ? s : std::string(n - s.size(), ' ') + s; }

std::string mark(bool b) { return b ? "O" : "X"; }

void daily_block(std::vector<std::string>& lines, const rules::daily::DailyResult& d) {
    lines.push_back("■ 일급제 (시급제)");
    lines.push_back(rule_line());
    const std::string hours = short_number(d.daily_hours);
    if (d.rate_periods.size() > 1) {
        lines.push_back("   [단가별 산정 — 각 유급일에 적용되는 시간급]");
        for (const auto& p : d.rate_periods)
            lines.push_back("   " + iso(p.start) + " ~ " + iso(p.end) + ": 시간급 " + won(p.hourly_wage) + "원 × " +
                            hours + "시간 = 일급 " + won(p.daily_pay) + "원 × " + short_number(p.total_paid_days()) +
                            "일");
        lines.push_back("   ※ 구간별 금액을 합산한 뒤 10원 단위로 절사합니다.");
    } else {
        lines.push_back("   시간급          " + won(d.hourly_wage) + " 원");
        lines.push_back("   1일 보수액      " + won(d.daily_pay) + " 원  = " + won(d.hourly_wage) + " × " + hours + "시간");
    }
    lines.push_back("   근로일          " + std::to_string(d.worked_days) + " 일");
    lines.push_back("   유급휴일        " + std::to_string(d.paid_leave_days) + " 일");
    lines.push_back("   주휴            " + short_number(d.weekly_holiday_days()) + " 일  (" +
                    std::to_string(d.weekly_holiday_weeks) + "주 × 계수 " + short_number(d.holiday_factor) + ")");
    lines.push_back("   유급일수 합계   " + short_number(d.total_paid_days()) + " 일");
    lines.push_back("   지급액          " + won(d.gross_pay()) + " 원");
    lines.emplace_back();
    lines.push_back("   [주차별 주휴 판정]");
    lines.push_back("     주차  주휴일         소정  결근  근로관계  개근  15h  방학  판정");
    for (const auto& w : d.weeks) {
        std::string line = "     " + right(std::to_string(w.index + 1), 3) + "   " + iso(w.holiday) + "  " +
                           right(std::to_string(w.scheduled_days), 5) + right(std::to_string(w.absent_days), 6) +
                           right(mark(w.employed), 8) + right(mark(w.perfect), 6) + right(mark(w.hours_ok), 5) +
                           right(mark(w.vacation_ok), 6) + "     " + (w.applied() ? "○" : "×");
        if (w.override) line += " (수기확정)";
        lines.push_back(std::move(line));
    }
    lines.emplace_back();
}

void day_groups(std::vector<std::string>& lines, const MonthlyResult& m) {
    using Key = std::tuple<bool, std::string, bool>;
    std::vector<std::pair<Key, std::vector<unsigned>>> groups;
    std::map<Key, size_t> where;
    for (const auto& j : m.day_judgements) {
        Key k{j.paid, j.reason, j.in_window};
        auto [it, fresh] = where.emplace(k, groups.size());
        if (fresh) groups.push_back({k, {}});
        groups[it->second].second.push_back(day_of(j.day));
    }
    for (const auto& [key, days] : groups) {
        const auto& [paid, reason, in_window] = key;
        const std::string state = paid ? "유급" : in_window ? "무급" : "제외";
        for (size_t i = 0; i < days.size(); i += 12) {
            std::string list;
            for (size_t k = i; k < std::min(days.size(), i + 12); ++k)
                list += (k > i ? ", " : "") + std::to_string(days[k]) + "일";
            const std::string label = i == 0 ? state + " · " + reason : "";
            lines.push_back("     " + pad(label, 30) + " " + list);
        }
    }
}

void monthly_block(std::vector<std::string>& lines, const MonthlyResult& m) {
    lines.push_back("■ 월급제  (" + month_text(m.month) + ")");
    lines.push_back(rule_line());
    if (m.vacation_month) lines.push_back("   방학기간 포함 월 — 기본급·직무관련수당·정액급식비 일할계산");
    if (m.window) lines.push_back("   산정 구간       " + iso(m.window->first) + " ~ " + iso(m.window->second));
    lines.push_back("   해당 월 유급일수 " + std::to_string(m.month_paid_days) + " 일   산정 유급일수 " +
                    std::to_string(m.counted_paid_days) + " 일");
    lines.push_back("   달력 자동판정     " + std::to_string(m.calendar_paid_days) + " 일   날짜 미지정 추가 " +
                    (m.extra_paid_holidays >= 0 ? "+" : "") + std::to_string(m.extra_paid_holidays) + " 일");
    if (m.counted_paid_days_overridden) lines.push_back("   ※ 산정 유급일수는 담당자 수기 확정값입니다.");
    lines.emplace_back();
    lines.push_back("   [날짜별 유·무급 판정]");
    day_groups(lines, m);
    lines.emplace_back();
    lines.push_back("   " + pad("항목", 16) + pad("기준월액", 13, Align::RIGHT) + pad("적용월액", 13, Align::RIGHT) + "  " +
                    pad("방식", 10) + pad("지급액", 13, Align::RIGHT));
    for (const auto& item : m.items) {
        std::string basis(rules::monthly::text(item.basis));
        if (item.paid_days && *item.paid_days != m.counted_paid_days)
            basis += " " + std::to_string(*item.paid_days) + "일";
        lines.push_back("   " + pad(item.name, 16) + pad(won(item.base_monthly), 13, Align::RIGHT) +
                        pad(won(item.applied_monthly), 13, Align::RIGHT) + "  " + pad(basis, 10) +
                        pad(won(item.amount), 13, Align::RIGHT));
    }
    lines.push_back("   " + pad("합계", 16) + std::string(13, ' ') + std::string(13, ' ') + "  " + std::string(10, ' ') +
                    pad(won(m.total()), 13, Align::RIGHT));
    lines.emplace_back();
}

std::string join_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

// The report from the texts as typed and the weekly hours that go with them.
std::string render(const model::CaseData& c, double weekly_hours, const calc::CaseResult& r) {
    std::vector<std::string> lines;
    lines.push_back("■ " + c.name + "  (" + c.job_type + " / " + c.contract_type + ")");
    lines.push_back("   계약기간  " + c.start + " ~ " + c.end + "   주 " + short_number(weekly_hours) + "시간 (" + c.workdays +
                    ", 주휴 " + c.weekly_holiday + ")");
    lines.emplace_back();
    lines.push_back("■ 임금체계");
    for (const auto& s : r.segments)
        lines.push_back("   " + std::string(rules::wage_system::text(s.system)) + "   " + iso(s.start) + " ~ " + iso(s.end) +
                        "   (" + std::to_string(s.days()) + "일)");
    lines.emplace_back();
    if (r.daily) daily_block(lines, *r.daily);
    for (const auto& m : r.monthly_results) monthly_block(lines, m);
    lines.push_back(rule_line());
    lines.push_back("   지급액 합계   " + won(r.total()) + " 원");
    if (!r.warnings.empty()) {
        lines.emplace_back();
        lines.push_back("■ 유의사항");
        for (const auto& w : r.warnings) lines.push_back("   · " + w);
    }
    return join_lines(lines);
}

}  // namespace

std::string render_problems(const std::vector<std::string>& problems) {
    std::vector<std::string> lines;
    lines.push_back("■ 확인 필요");
    for (const auto& p : problems) lines.push_back("   · " + p);
    return join_lines(lines);
}

std::string render_result(const Case& c, const calc::CaseResult& r) {
    if (!r.ok()) return render_problems(r.problems);
    return render(c.raw, c.contract.weekly_hours(), r);
}

std::string render_result(const model::CaseData& c, const calc::CaseResult& r) {
    if (!r.ok()) return render_problems(r.problems);
    double weekly = 0.0;
    try {
        weekly = c.weekly_hours();
    } catch (const ValidationError&) {
    }
    return render(c, weekly, r);
}

std::string week_numbers_text(const calc::CaseResult& r) {
    if (!r.daily || r.daily->weeks.empty()) return std::string(NO_WEEKS_TEXT);
    std::vector<std::string> lines{"발생·미발생 확정값에는 아래 번호를 입력하세요.", ""};
    for (const auto& w : r.daily->weeks)
        lines.push_back(std::to_string(w.index + 1) + "주차: " + iso(w.start) + " ~ " + iso(w.end) + "  (주휴일 " +
                        iso(w.holiday) + ")");
    return join_lines(lines);
}

}  // namespace kelvo::cases::report
