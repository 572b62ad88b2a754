/*
 * Turns a computed wage result into a workbook: a daily-rate sheet if the case has a daily part,
 * one sheet per settlement month, and a closing sheet with the total. The write functions refuse a
 * result with problems or without wages, then pass one BookWriter through the sheet functions and
 * save it last. Wage amounts are taken from the result and not worked out again; the insurance
 * deduction and the net pay are added here. Rows and columns count from zero, so row 5 is the
 * sixth row of a sheet.
 */
#include "kelvo/export/workbook.h"

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kelvo/format.h"
#include "kelvo/ooxml/xlsx_writer.h"
#include "kelvo/rules/money.h"
#include "kelvo/rules/tables.h"
#include "kelvo/rules/workdays.h"

namespace kelvo::exports::workbook {

namespace fs = std::filesystem;

using cases::Case;
using cases::model::CaseData;
using format::short_number;
using format::won;
using calc::CaseResult;
using ooxml::xlsx_writer::Border;
using ooxml::xlsx_writer::HAlign;
using ooxml::xlsx_writer::Line;
using ooxml::xlsx_writer::BookWriter;
using Sheet = ooxml::xlsx_writer::SheetWriter;
using ooxml::xlsx_writer::Style;
using ooxml::xlsx_writer::VAlign;
using rules::daily::DailyResult;
using rules::monthly::MonthlyResult;

namespace {

// Fill and font colours as 0xRRGGBB. PAID, UNPAID and OUTSIDE serve both the day cells of the
// calendar and its colour key, so a change here keeps the two in step.
constexpr std::uint32_t PEACH = 0xFFCEB0;
constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t PAID = 0xE2F0D9;
constexpr std::uint32_t UNPAID = 0xFCE4D6;
constexpr std::uint32_t OUTSIDE = 0xE7E6E6;
constexpr std::uint32_t SECTION = 0xD9EAF7;
constexpr std::uint32_t GREY = 0x666666;
constexpr std::uint32_t SUNDAY_RED = 0xC00000;
constexpr std::uint32_t BLACK = 0x000000;

constexpr std::string_view SEP = "   |   ";

// Zero-based index of each sheet's last column, which must stay one less than the number of widths
// the sheet sets: the daily sheet sets 12, so 11. Titles, notes and print areas reach to this
// column.
constexpr int DAILY_LAST_COL = 11;    // L
constexpr int MONTHLY_LAST_COL = 7;   // H
constexpr int SUMMARY_LAST_COL = 3;   // D

// Names the tab and also the reference to it on the summary sheet, so both change together.
constexpr const char* DAILY_SHEET = "대체근로자(일급제)";

// The sides stay thin; only the top and bottom lines differ between header, body and total rows.
Border box(Line top = Line::THIN, Line bottom = Line::THIN) { return {top, bottom, Line::THIN, Line::THIN}; }

Style header_style(bool peach) {
    return {.size = 11, .fill = peach ? PEACH : WHITE, .halign = HAlign::CENTER, .valign = VAlign::CENTER,
            .wrap = true, .border = box()};
}

// A note under a table: small grey text from the top of its merged block.
Style note_style(double size) { return {.size = size, .color = GREY, .valign = VAlign::TOP, .wrap = true}; }


// A school year runs from 1 March to the end of February.
int school_year(YearMonth m) { return month_of(m) >= 3 ? year_of(m) : year_of(m) - 1; }

std::string school_year_text(int year) { return std::to_string(year) + "학년도"; }

void title(Sheet& sheet, std::string_view text, int last_col) {
    sheet.merge(0, 0, 0, last_col, text, {.size = 18, .bold = true, .halign = HAlign::LEFT, .valign = VAlign::CENTER});
    sheet.height(0, 39.75);
}

// ---- daily-rate sheet ------------------------------------------------------

std::string daily_period_text(const CaseResult& result, const Case& c) {
    // Without a daily stretch in the result, the raw contract dates are shown as they stand.
    const auto span = result.daily_stretch();
    if (!span) return c.raw().start + " ~ " + c.raw().end;
    return iso(span->first) + " ~ " + iso(span->second);
}

// The first day of the daily-rate part: the stretch's start, else the first rate period's,
// else the contract start.
Date daily_first_day(const Case& c, const CaseResult& result) {
    if (const auto span = result.daily_stretch()) return span->first;
    if (result.daily && !result.daily->rate_periods.empty()) return result.daily->rate_periods.front().start;
    return c.start();
}

// The school year of the daily-rate sheet: that of its first day.
std::optional<int> daily_school_year(const Case& c, const CaseResult& result) {
    return school_year(year_month(daily_first_day(c, result)));
}

// The two-level header: merged blocks first, then the second-level cells beneath.
void daily_header(Sheet& sheet, bool several, const std::string& insurance_percent) {
    // Rows 3 and 4 form the header. Columns 0 and 8 to 11 span both rows, while columns 1 to 7
    // have group titles in row 3 and their own names in row 4.
    const Style white = header_style(false);
    sheet.merge(3, 0, 4, 0, "성명", white);
    sheet.merge(3, 1, 3, 3, "1일 보수액", white);
    sheet.merge(3, 4, 3, 7, "근무일수", white);
    sheet.merge(3, 8, 4, 8, several ? "지급액\n(단가별 합산)" : "지급액\n(c×d)", white);
    sheet.merge(3, 9, 4, 9, "고용보험료\n(" + insurance_percent + ")", white);
    sheet.merge(3, 10, 4, 10, "실지급금액", white);
    sheet.merge(3, 11, 4, 11, "비고", white);
    const char* const second[] = {"시간급\n(a)", "시간수\n(b)", "금액\n(a×b=c)", "근로일", "유급휴일", "주휴", "계\n(d)"};
    // The names start at column 1, hence col - 1: column 1 takes the first entry and column 7 the
    // last. Peach marks the hourly wage and the hours, the two factors of the daily amount.
    for (int col = 1; col <= 7; ++col) {
        Style s = header_style(col == 1 || col == 2);
        s.border = box(Line::DOUBLE, Line::MEDIUM);
        sheet.text(4, col, second[col - 1], s);
    }
    sheet.height(3, 28.5);
    sheet.height(4, 28.5);
}

void daily_sheet(BookWriter& book, const Case& c, const CaseResult& result) {
    // A case without a daily part gets no sheet; payment_parts makes the same test, so the summary
    // never refers to a missing tab.
    if (!result.daily) return;
    const DailyResult& d = *result.daily;
    // With several rate periods there is no single hourly wage or daily amount. Columns 1 and 3
    // then point to the list below the table, and the header says that the payment is a sum.
    const bool several = d.rate_periods.size() > 1;
    Sheet& sheet = book.add_sheet(DAILY_SHEET);
    sheet.widths({16.78, 7.11, 12.66, 14.78, 8.55, 8.55, 8.55, 8.55, 13, 13, 13, 10});
    const auto year = daily_school_year(c, result);
    title(sheet, (year ? school_year_text(*year) + " " : std::string()) + "1개월 미만 근로자 임금 산정", DAILY_LAST_COL);

    const Style line2{.size = 11, .valign = VAlign::CENTER};
    sheet.text(1, 0, "계약기간:", line2);
    sheet.merge(1, 1, 1, 3, daily_period_text(result, c), line2);
    for (int col = 4; col <= DAILY_LAST_COL; ++col) sheet.blank(1, col, line2);
    sheet.height(1, 21);

    // The employment-insurance rate in force on the first day, as the standard gives it.
    const Date first_day = daily_first_day(c, result);
    // The rate comes in thousandths of a percent, so 900 gives 0.9%. The same text goes into the
    // header and the note.
    const std::string insurance_percent =
        short_number(static_cast<double>(rules::tables::employment_insurance_rate(first_day)) / 1000) + "%";
    daily_header(sheet, several, insurance_percent);

    const Won gross = d.gross_pay();
    // Looked up by the same first day as the percentage above, so that the header, the note and
    // the deducted amount agree.
    const Won insurance = rules::tables::employment_insurance(gross, first_day);
    // The style depends on the column: 1 to 7 are bold, and the won amounts in 1, 3, 8, 9 and 10
    // take the money format. Hours and days stay out of it.
    auto figure = [](int col) {
        return Style{.size = 11, .bold = col >= 1 && col <= 7, .halign = HAlign::CENTER, .valign = VAlign::CENTER,
                     .wrap = true, .border = box(Line::MEDIUM), .money = col == 1 || col == 3 || col == 8 || col == 9 ||
                                                                             col == 10};
    };
    const std::string by_period = "단가별 내역 참조";
    sheet.text(5, 0, c.raw().name, figure(0));
    if (several) sheet.text(5, 1, by_period, figure(1));
    else sheet.number(5, 1, static_cast<double>(d.hourly_wage), figure(1));
    sheet.number(5, 2, d.daily_hours, figure(2));
    if (several) sheet.text(5, 3, by_period, figure(3));
    else sheet.number(5, 3, static_cast<double>(d.daily_pay), figure(3));
    sheet.number(5, 4, static_cast<double>(d.worked_days), figure(4));
    sheet.number(5, 5, static_cast<double>(d.paid_leave_days), figure(5));
    sheet.number(5, 6, rules::money::to_double(d.weekly_holiday_days()), figure(6));
    sheet.number(5, 7, rules::money::to_double(d.total_paid_days()), figure(7));
    sheet.number(5, 8, static_cast<double>(gross), figure(8));
    sheet.number(5, 9, static_cast<double>(insurance), figure(9));
    // Subtracted as Won before the conversion to a cell number, so column 10 is exactly column 8
    // less column 9.
    sheet.number(5, 10, static_cast<double>(gross - insurance), figure(10));
    sheet.text(5, 11, "", figure(11));
    sheet.height(5, 42);

    sheet.merge(6, 0, 7, DAILY_LAST_COL,
                "※ 고용보험료는 제공된 일급제 양식에 따라 지급액의 " + insurance_percent + "를 적용하고 10원 단위로 절사합니다.",
                note_style(9));

    // Row 7 ends the note and is the last printed row when there is one rate. With two rate
    // periods the heading takes row 8 and the periods rows 9 and 10, so last_row becomes 10.
    int last_row = 7;
    if (several) {
        sheet.merge(8, 0, 8, DAILY_LAST_COL, "단가별 산정 내역 — 각 구간의 금액을 합산한 뒤 10원 단위 절사",
                    {.size = 10, .bold = true});
        const std::string hours = short_number(d.daily_hours);
        int row = 9;
        for (const auto& p : d.rate_periods) {
            const std::string text = iso(p.start) + " ~ " + iso(p.end) + " | 시간급 " + won(p.hourly_wage) + "원 × " +
                                     hours + "시간 = 일급 " + won(p.daily_pay) + "원 × 유급일수 " +
                                     short_number(p.total_paid_days()) + "일";
            sheet.merge(row, 0, row, DAILY_LAST_COL, text, {.size = 10, .valign = VAlign::CENTER, .wrap = true});
            sheet.height(row, 30);
            last_row = row++;
        }
    }
    sheet.print_area(last_row, DAILY_LAST_COL);
}

// ---- monthly sheets --------------------------------------------------------

std::string monthly_summary_line(const Case& c, const MonthlyResult& m) {
    // Shown for a month that has no settlement window.
    std::string window = "해당 없음";
    if (m.window) window = iso(m.window->first) + " ~ " + iso(m.window->second);
    // Set when an item has a paid-day count of its own that differs from the month's counted days.
    // The line then gives the work-based count too, which explains why column 5 is not the same
    // for all items. Items without a count are passed over.
    bool work_differs = false;
    for (const auto& item : m.items)
        if (item.paid_days && *item.paid_days != m.counted_paid_days) work_differs = true;
    std::string line = "월급제 산정구간: " + window + std::string(SEP) + "산정 유급일수: " +
                       std::to_string(m.counted_paid_days) + "일 / 해당 월 유급일수: " +
                       std::to_string(m.month_paid_days) + "일";
    if (work_differs) line += std::string(SEP) + "근무 유급일수: " + std::to_string(m.work_paid_days) + "일";
    line += std::string(SEP) + "기본급 유형: " + rules::tables::pay_grade_label(c.pay_grade);
    if (m.vacation_month) line += std::string(SEP) + "방학기간 포함 월";
    return line;
}

// The calendar's title row and its weekday header.
void calendar_heading(Sheet& sheet, const MonthlyResult& m, int start) {
    // The title covers the seven weekday columns, and column 7 gets the heading of the key beside
    // them. The weekdays run from Monday to Sunday because calendar_days places its cells with
    // Monday as 0.
    const std::string ym = month_text(m.month);
    const Border medium_box{Line::MEDIUM, Line::MEDIUM, Line::MEDIUM, Line::MEDIUM};
    sheet.merge(start, 0, start, 6, "유급일수 판정 달력 (" + ym + ")",
                {.size = 12, .bold = true, .fill = SECTION, .halign = HAlign::LEFT, .valign = VAlign::CENTER,
                 .border = medium_box});
    sheet.text(start, 7, "판정 요약",
               {.size = 11, .bold = true, .fill = SECTION, .halign = HAlign::CENTER, .valign = VAlign::CENTER,
                .border = medium_box});
    sheet.height(start, 25);

    const char* const weekdays[] = {"월", "화", "수", "목", "금", "토", "일"};
    for (int col = 0; col < 7; ++col) {
        Style s = header_style(false);
        s.size = 10;
        s.bold = true;
        s.color = col == 6 ? SUNDAY_RED : BLACK;
        sheet.text(start + 1, col, weekdays[col], s);
    }
    sheet.text(start + 1, 7, "색상 / 합계", header_style(false));
}

// Six weeks of day cells from `row` on, each coloured by its judgement.
void calendar_days(Sheet& sheet, const MonthlyResult& m, int row) {
    // Judgements are found by date, so their order does not matter; of two for the same day the
    // later one wins. The pointers refer into m, which outlives the map.
    std::map<Date, const rules::monthly::DayJudgement*> judged;
    for (const auto& j : m.day_judgements) judged[j.day] = &j;
    const Date first = first_day(m.month);
    const int offset = rules::workdays::weekday_index(first);  // Monday 0
    // The qualifier is needed: the variable being declared already hides the function of the same
    // name within its own initialiser.
    const int last_day = static_cast<int>(day_of(kelvo::last_day(m.month)));
    const Style day_base{.size = 8.5, .bold = true, .halign = HAlign::LEFT, .valign = VAlign::TOP, .wrap = true,
                         .border = box()};
    // Six weeks hold any month: at most 6 empty cells come before the first day, and 6 + 31 = 37
    // of the 42 cells.
    for (int week = 0; week < 6; ++week, ++row) {
        for (int col = 0; col < 7; ++col) {
            // The day number of this cell, which may lie outside the month. In a month starting on
            // a Wednesday the offset is 2: the first cell gives -1, column 2 gives 1, and the
            // second week begins with 6.
            const int day = week * 7 + col - offset + 1;
            Style s = day_base;
            const rules::monthly::DayJudgement* j = nullptr;
            // The range is tested before a date is formed, since a negative number cast to
            // unsigned would not give a usable day.
            if (day >= 1 && day <= last_day) {
                auto it = judged.find(m.month / std::chrono::day{static_cast<unsigned>(day)});
                if (it != judged.end()) j = it->second;
            }
            // Cells outside the month and days without a judgement stay empty but keep their
            // border, so the grid is whole.
            if (!j) {
                s.fill = WHITE;
                sheet.blank(row, col, s);
                continue;
            }
            std::string state;
            // The window is asked first: a day outside it is shown as excluded, whatever its paid
            // flag says.
            if (!j->in_window) {
                state = "제외";
                s.fill = OUTSIDE;
                s.bold = false;
                s.color = GREY;
            } else if (j->paid) {
                state = "유급";
                s.fill = PAID;
            } else {
                state = "무급";
                s.fill = UNPAID;
            }
            sheet.text(row, col, std::to_string(day) + "일\n" + state + " | " + j->reason.str(), s);
        }
        sheet.height(row, 48);
    }
}

// The colour key and the paid-day totals beside the six weeks from `row` on.
void calendar_summary(Sheet& sheet, const MonthlyResult& m, int row) {
    // One line of the column beside the calendar. The six entries stand next to the six weeks, so
    // the array and the loop below must keep the same length.
    struct Summary {
        std::string text;
        std::uint32_t fill;
        bool bold;
    };
    // The last three lines lead from the calendar's own count to the final one, for example 20
    // days, 1 added without a date, 21 in all. When the count was overridden, the fifth line says
    // so instead of naming an addition.
    const Summary summary[] = {
        {"■ 유급일", PAID, true},
        {"■ 무급일", UNPAID, true},
        {"■ 산정구간 외", OUTSIDE, true},
        {"달력 자동판정  " + std::to_string(m.calendar_paid_days) + "일", WHITE, false},
        m.counted_paid_days_overridden
            ? Summary{"수기 확정값 적용", PEACH, false}
            : Summary{"날짜 미지정 추가  +" + std::to_string(m.extra_paid_holidays) + "일", WHITE, false},
        {"최종 산정  " + std::to_string(m.counted_paid_days) + "일", PEACH, true},
    };
    for (int week = 0; week < 6; ++week)
        sheet.text(row + week, 7, summary[week].text,
                   {.size = 9, .bold = summary[week].bold, .fill = summary[week].fill, .halign = HAlign::CENTER,
                    .valign = VAlign::CENTER, .wrap = true, .border = box()});
}

// The paid-day calendar from `start` (zero-based); returns the last row it used.
int monthly_calendar(Sheet& sheet, const MonthlyResult& m, int start) {
    // The block takes ten rows: title, weekdays, six weeks and a note of two. With start 14 the
    // weeks fill rows 16 to 21 and the note rows 22 and 23, and 23 is returned as the end of the
    // print area.
    calendar_heading(sheet, m, start);
    calendar_days(sheet, m, start + 2);
    calendar_summary(sheet, m, start + 2);

    std::string note =
        "※ 날짜 셀은 ‘날짜 / 유·무급 / 판정 사유’ 순서입니다. 수기 확정값 또는 날짜를 지정하지 않은 추가 유급일수는 "
        "특정 날짜의 색상에 포함되지 않습니다.";
    if (!m.warnings.empty()) {
        note += "\n※ ";
        for (std::size_t i = 0; i < m.warnings.size(); ++i) note += (i ? " / " : "") + m.warnings[i];
    }
    sheet.merge(start + 8, 0, start + 9, MONTHLY_LAST_COL, note, note_style(8.5));
    sheet.height(start + 8, 22);
    sheet.height(start + 9, 22);
    return start + 9;
}

// Lays out one settlement month from top to bottom: title, contract line, summary line, wage
// items, total, note and calendar. What follows the items is placed relative to the total's row,
// so the sheet grows with the number of items.
void monthly_sheet(BookWriter& book, const Case& c, const MonthlyResult& m) {
    const std::string ym = month_text(m.month);
    // payment_parts spells this name again for its reference to the sheet; the two must change
    // together.
    Sheet& sheet = book.add_sheet("월급제(" + ym + ")");
    sheet.widths({18, 15, 13, 16, 14, 14, 14, 21});
    title(sheet, school_year_text(school_year(m.month)) + " 월급제 임금 산정 (" + ym + ")", MONTHLY_LAST_COL);

    const Style line2{.size = 11, .valign = VAlign::CENTER};
    sheet.text(1, 0, "계약기간:", line2);
    sheet.merge(1, 1, 1, 3, c.raw().start + " ~ " + c.raw().end, line2);
    sheet.text(1, 4, "성명:", line2);
    sheet.merge(1, 5, 1, 7, c.raw().name, line2);
    sheet.height(1, 21);

    sheet.merge(2, 0, 2, MONTHLY_LAST_COL, monthly_summary_line(c, m), {.size = 10, .valign = VAlign::CENTER});

    const char* const headings[] = {"항목", "기준월액", "단시간\n계수", "적용월액", "지급방식", "산정\n유급일수", "월\n유급일수", "지급액"};
    for (int col = 0; col <= MONTHLY_LAST_COL; ++col) {
        Style s = header_style(col == 1 || col == 2);
        s.border = box(Line::DOUBLE, Line::MEDIUM);
        sheet.text(3, col, headings[col], s);
    }
    sheet.height(3, 42);

    auto item_style = [](int col) {
        return Style{.size = 10, .bold = col == 0 || col == 1 || col == 3 || col == 7, .halign = HAlign::CENTER,
                     .valign = VAlign::CENTER, .wrap = true, .border = box(),
                     .money = col == 1 || col == 3 || col == 7};
    };
    int row = 4;
    for (const auto& item : m.items) {
        sheet.text(row, 0, item.name, item_style(0));
        sheet.number(row, 1, static_cast<double>(item.base_monthly), item_style(1));
        sheet.number(row, 2, rules::money::to_double(item.part_time_ratio.rational()), item_style(2));
        // The exact amount is cut to whole won for display, so 1234567.8 shows as 1234567. The
        // payment in column 7 is the item's own amount and is not derived from this cell.
        sheet.number(row, 3, rules::money::trunc(item.applied_monthly.rational()).get_d(), item_style(3));
        sheet.text(row, 4, rules::monthly::text(item.basis), item_style(4));
        // An item without a paid-day count shows a dash, while the month's paid days in column 6
        // are still given.
        if (item.paid_days) sheet.number(row, 5, static_cast<double>(*item.paid_days), item_style(5));
        else sheet.text(row, 5, "-", item_style(5));
        sheet.number(row, 6, static_cast<double>(m.month_paid_days), item_style(6));
        sheet.number(row, 7, static_cast<double>(item.amount), item_style(7));
        ++row;
    }

    // The row after the last item. With five items in rows 4 to 8 the total stands in row 9, the
    // note in rows 11 and 12, and the calendar starts at row 14.
    const int total = row;
    const Style total_style{.size = 11, .bold = true, .halign = HAlign::CENTER, .valign = VAlign::CENTER,
                            .border = box(Line::MEDIUM, Line::DOUBLE)};
    sheet.merge(total, 0, total, 6, "지급액 합계", total_style);
    Style total_money = total_style;
    total_money.money = true;
    // Written as a number from the result, not as a formula, so editing an item in the workbook
    // does not change it.
    sheet.number(total, 7, static_cast<double>(m.total()), total_money);
    sheet.height(total, 28);

    sheet.merge(total + 2, 0, total + 3, MONTHLY_LAST_COL,
                "※ 월급제 시트는 수당별 지급액만 산출하며 보험료 공제는 계산하지 않습니다.", note_style(9));

    const int last_row = monthly_calendar(sheet, m, total + 5);
    sheet.print_area(last_row, MONTHLY_LAST_COL);
}

// ---- summary sheet ---------------------------------------------------------

// One part of the payment: the daily-rate stretch or one settlement month.
struct Part {
    // The sheet field must hold the exact tab name, because the summary shows it as the place to
    // look. The school year feeds only the range in the summary's title.
    std::string kind, period, sheet;
    Won amount;
    std::optional<int> school_year;
};

// Parts come in the order of the sheets: the daily stretch first, then the months as the result
// lists them. The daily amount is the gross pay, before the insurance that the daily sheet
// deducts, in line with the note at the foot of the summary.
std::vector<Part> payment_parts(const Case& c, const CaseResult& result) {
    std::vector<Part> parts;
    if (result.daily)
        parts.push_back({"일급제", daily_period_text(result, c), DAILY_SHEET, result.daily->gross_pay(),
                         daily_school_year(c, result)});
    for (const auto& m : result.monthly_results) {
        const std::string ym = month_text(m.month);
        parts.push_back({"월급제 (" + ym + ")", m.window ? iso(m.window->first) + " ~ " + iso(m.window->second) : "해당 없음",
                         "월급제(" + ym + ")", m.total(), school_year(m.month)});
    }
    return parts;
}

// The last sheet, for the budget request: every part's amount and the case's total.
void summary_sheet(BookWriter& book, const Case& c, const CaseResult& result) {
    const std::vector<Part> parts = payment_parts(c, result);
    Sheet& sheet = book.add_sheet("합계");
    sheet.widths({24, 30, 18, 30});

    // The earliest and latest school year among the parts; both stay empty when no part has one.
    std::optional<int> first_year, last_year;
    for (const auto& p : parts)
        if (p.school_year) {
            // For the first part value_or supplies the part's own year, so it becomes both the
            // minimum and the maximum.
            first_year = std::min(first_year.value_or(*p.school_year), *p.school_year);
            last_year = std::max(last_year.value_or(*p.school_year), *p.school_year);
        }
    std::string years;
    // A single year gives "2024학년도". Parts in February and March 2025 belong to the school years
    // 2024 and 2025, which gives "2024~2025학년도". Wherever first_year is set, last_year is set too.
    if (first_year)
        years = (first_year == last_year ? "" : std::to_string(*first_year) + "~") + school_year_text(*last_year) + " ";
    title(sheet, years + "인건비 산정 합계", SUMMARY_LAST_COL);

    const Style line{.size = 11, .valign = VAlign::CENTER};
    sheet.text(1, 0, "성명:", line);
    sheet.text(1, 1, c.raw().name, line);
    sheet.text(1, 2, "직종:", line);
    sheet.text(1, 3, c.raw().job_type, line);
    sheet.text(2, 0, "계약기간:", line);
    sheet.text(2, 1, c.raw().start + " ~ " + c.raw().end, line);
    for (int col = 2; col <= SUMMARY_LAST_COL; ++col) sheet.blank(2, col, line);
    sheet.height(1, 21);
    sheet.height(2, 21);

    const char* const headings[] = {"구분", "산정기간", "지급액", "산정 내역"};
    for (int col = 0; col <= SUMMARY_LAST_COL; ++col) {
        Style s = header_style(false);
        s.border = box(Line::DOUBLE, Line::MEDIUM);
        sheet.text(4, col, headings[col], s);
    }
    sheet.height(4, 28.5);

    const Style cell{.size = 11, .halign = HAlign::CENTER, .valign = VAlign::CENTER, .wrap = true, .border = box()};
    Style money = cell;
    money.money = true;
    // One row per part from row 5; the total follows directly below the last, and the note two
    // rows below that.
    int row = 5;
    for (const auto& p : parts) {
        sheet.text(row, 0, p.kind, cell);
        sheet.text(row, 1, p.period, cell);
        sheet.number(row, 2, static_cast<double>(p.amount), money);
        sheet.text(row, 3, "‘" + p.sheet + "’ 시트", cell);
        sheet.height(row, 24);
        ++row;
    }

    const Style total_style{.size = 11, .bold = true, .halign = HAlign::CENTER, .valign = VAlign::CENTER,
                            .border = box(Line::MEDIUM, Line::DOUBLE)};
    Style total_money = total_style;
    total_money.money = true;
    sheet.merge(row, 0, row, 1, "지급액 합계", total_style);
    // Taken from the result as a whole and not added up from the rows above. A new kind of payment
    // counted in result.total() therefore needs its own entry in payment_parts, or the rows would
    // no longer add up to this figure.
    sheet.number(row, 2, static_cast<double>(result.total()), total_money);
    sheet.blank(row, 3, total_style);
    sheet.height(row, 28);

    sheet.merge(row + 2, 0, row + 3, SUMMARY_LAST_COL,
                "※ 지급액은 고용보험료 등을 공제하기 전의 금액이며, 구분별 산정 내역은 각 시트에 있습니다.",
                note_style(9));
    sheet.print_area(row + 3, SUMMARY_LAST_COL);
}

// A result with problems or without any wage result has nothing to write.
void refuse_empty(const CaseResult& result) {
    // Problems come before the test for missing wages, so a result with both reports what to
    // correct. All of them go into one message, separated by semicolons.
    if (!result.problems.empty()) {
        std::string message = "입력에 확인할 점이 있어 내보낼 수 없습니다: ";
        for (std::size_t i = 0; i < result.problems.size(); ++i) message += (i ? "; " : "") + result.problems[i];
        throw ValidationError(message);
    }
    if (!result.daily && result.monthly_results.empty()) throw ValidationError("산출할 임금 결과가 없습니다.");
}

}  // namespace

// The result is tested before the raw record is interpreted, so its problems are reported first
// and not an error from cases::typed. The other overload repeats the test for callers that come to
// it directly.
fs::path write(const CaseData& c, const CaseResult& result, const fs::path& path) {
    refuse_empty(result);
    return write(cases::typed(c), result, path);
}

fs::path write(const Case& c, const CaseResult& result, const fs::path& path) {
    refuse_empty(result);

    // The sheets must all be added before the save, since the archive is made from the book as it
    // then stands.
    BookWriter book;
    daily_sheet(book, c, result);
    for (const auto& m : result.monthly_results) monthly_sheet(book, c, m);
    summary_sheet(book, c, result);
    ooxml::xlsx_writer::save(path, [&] { return book.archive(std::time(nullptr)); });
    return path;
}

}  // namespace kelvo::exports::workbook
