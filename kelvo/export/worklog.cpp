#include "kelvo/export/worklog.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <system_error>
#include <tuple>

#include "kelvo/atomic_file.h"
#include "kelvo/data_dir.h"
#include "kelvo/export/errors.h"
#include "kelvo/format.h"
#include "kelvo/ooxml/hwpx_edit.h"
#include "kelvo/ooxml/xlsx_edit.h"
#include "kelvo/ooxml/xlsx_edit_sheet.h"
#include "kelvo/ooxml/zip_package.h"
#include "kelvo/paths.h"
#include "kelvo/rules/holidays.h"
#include "kelvo/text.h"

namespace kelvo::exports::worklog {

namespace fs = std::filesystem;
namespace sx = ooxml::xlsx_edit;
namespace xml = ooxml::xml;
namespace hwpx_edit = ooxml::hwpx_edit;
namespace zip_package = ooxml::zip_package;
using namespace std::chrono;

namespace {

constexpr const char* FONT = "맑은 고딕";
constexpr int HANGUL = 129;
constexpr const char* DAY_FILL = "FFE7D8";
constexpr const char* NOT_WORKED_COLOR = "808080";
constexpr const char* WEEKDAYS[] = {"월", "화", "수", "목", "금"};
constexpr const char* BLOCK_LABELS[] = {"일자", "출근자", "확인자"};
constexpr std::uint32_t LAST_COL = 6;  // F
constexpr int NUMBER_FORMAT_0 = 1;     // built-in "0"
constexpr int A4 = 9;
// Display cells (a Korean syllable counts two) that one line across A to F holds.
constexpr std::size_t LINE_CELLS = 80;

sx::Look look(double size, std::string horizontal, bool bold = false, bool box = false) {
    return {.font = FONT, .size = size, .bold = bold, .charset = HANGUL, .horizontal = std::move(horizontal), .box = box};
}

void put_text(sx::Workbook& book, xmlNodePtr ws, std::uint32_t row, std::uint32_t col, std::string_view text,
              const sx::Look& l) {
    xmlNodePtr c = sx::cell(ws, row, col);
    sx::set_text(c, text);
    book.format(c, l);
}

// The form's sample sheet heights that every month copies: the title row, then the three
// rows of a week's block.
struct SampleHeights {
    std::optional<double> title, block[3];
};

// What the 출근자 cell of a weekday not worked says: the public holiday's name (in a
// vacation too), the vacation of a worker off in vacations (cleaning days are worked), the
// absence or the paid leave; empty for a workday.
std::string not_worked(const cases::Case& c, Date day) {
    if (const rules::holidays::PublicHoliday* h = rules::holidays::public_holiday(day)) return h->name;
    if (c.off_in_vacations && !c.cleaning_days.count(day) &&
        std::any_of(c.vacation_periods.begin(), c.vacation_periods.end(),
                    [&](const auto& v) { return v.first <= day && day <= v.second; }))
        return "방학";
    const auto a = c.attendance.find(day);
    if (a == c.attendance.end()) return "";
    if (a->second == rules::daily::Attendance::ABSENT) return "결근";
    if (a->second == rules::daily::Attendance::PAID_LEAVE) return "휴가";
    return "";
}

// A cell by its row and column.

// One block of three rows (date, attendee, confirmer) per week, from row 5. Returns the
// attendee cells of the days not worked, which hold their reason and are boxed like the rest.
void write_blocks(sx::Workbook& book, xmlNodePtr ws, YearMonth month,
                                     const std::vector<detail::Week>& weeks, const cases::Case& c,
                                     const SampleHeights& sample) {
    const sx::Look boxed = look(11, "center", false, true);
    sx::Look day = boxed, empty_day = boxed;
    day.fill = DAY_FILL;
    day.number_format = NUMBER_FORMAT_0;
    // An emptied day may stand where the first month had a date: a peach cell without one
    // would read as a missing date.
    empty_day.fill = "";
    empty_day.number_format = 0;  // General
    // A day not worked says why, small and grey, where the attendee would sign.
    sx::Look not_worked_look = boxed;
    not_worked_look.size = 9;
    not_worked_look.color = NOT_WORKED_COLOR;
    for (std::size_t w = 0; w < weeks.size(); ++w)
        for (std::uint32_t k = 0; k < 3; ++k) {
            const auto row = static_cast<std::uint32_t>(5 + 3 * w + k);
            xmlNodePtr row_element = sx::row_element(ws, row);
            sx::set_height(row_element, sample.block[k]);
            xmlNodePtr label = sx::cell_in(row_element, row, 1);
            sx::set_text(label, BLOCK_LABELS[k]);
            book.format(label, boxed);
            for (std::uint32_t d = 0; d < 5; ++d) {
                xmlNodePtr cell = sx::cell_in(row_element, row, 2 + d);
                if (k == 0 && weeks[w][d]) {
                    sx::set_number(cell, weeks[w][d]);
                    book.format(cell, day);
                    continue;
                }
                const std::string reason = k == 1 && weeks[w][d] ? not_worked(c, month / std::chrono::day{weeks[w][d]}) : "";
                if (!reason.empty()) sx::set_text(cell, reason);
                book.format(cell, !reason.empty() ? not_worked_look : k == 0 ? empty_day : boxed);
            }
        }
}

// Writes one month on its sheet.
void write_month_sheet(sx::Workbook& book, std::size_t sheet, YearMonth month, const cases::Case& c,
                                      const SampleHeights& sample) {
    const Date start = c.start(), end = c.end();
    const cases::model::CaseData& r = c.raw();
    xmlNodePtr ws = book.sheet(sheet);
    sx::clear(ws);
    // Columns A to F keep the sample's widths: the sheet is the sample or a copy of it.
    const auto weeks = detail::weekday_weeks(month, start, end);
    const auto footer = static_cast<std::uint32_t>(5 + 3 * weeks.size() + 1);
    // Left-over formatting below the blocks (the sample's, or a longer first month's)
    // would draw empty boxes around the footer: those rows start plain.
    sx::unformat_rows_from(ws, footer - 1, LAST_COL);

    sx::merge(ws, "A1:F1");
    put_text(book, ws, 1, 1, std::to_string(year_of(month)) + "년 " + std::to_string(month_of(month)) + "월 근무상황부", look(15, "center", true));
    sx::set_row_height(ws, 1, sample.title);

    sx::merge(ws, "A2:C2");
    put_text(book, ws, 2, 1, "근무시간: " + text::trim(r.begin_time) + " ~ " + text::trim(r.end_time) + "     (휴게포함)",
             look(11, "left"));
    put_text(book, ws, 2, 5, "성명:", look(11, "right"));
    put_text(book, ws, 2, 6, r.name, look(11, "center"));

    // The whole width: the longest job names of the standard with the contract period
    // need more than A to C. A longer typed name wraps onto a taller row.
    sx::merge(ws, "A3:F3");
    const std::string period =
        "직종: " + r.job_type + "    계약기간: " + hwpx_edit::date_ko(start) + " ~ " + hwpx_edit::date_ko(end);
    sx::Look period_look = look(11, "left");
    period_look.wrap = true;
    put_text(book, ws, 3, 1, period, period_look);
    if (const std::size_t lines = (format::width(period) + LINE_CELLS - 1) / LINE_CELLS; lines > 1)
        sx::set_row_height(ws, 3, 5.25 + 16.5 * static_cast<double>(lines));

    const sx::Look boxed = look(11, "center", false, true);
    sx::Look corner = boxed;
    corner.horizontal.clear();  // no value: its alignment is the sample's
    book.format(sx::cell(ws, 4, 1), corner);
    for (std::uint32_t d = 0; d < 5; ++d) put_text(book, ws, 4, 2 + d, WEEKDAYS[d], look(11, "center", true, true));

    write_blocks(book, ws, month, weeks, c, sample);

    sx::merge(ws, "A" + std::to_string(footer) + ":F" + std::to_string(footer));
    put_text(book, ws, footer, 1, "담당자: ____________  (서명)", look(11, "right"));

    sx::hide_grid_lines(ws);
    sx::fit_to_one_page(ws, A4, "portrait");
    book.set_print_area(sheet, "$A$1:$F$" + std::to_string(footer));
}

// A form read once per process: the workbook with its shown sheet and styles read, which
// each log copies, and the sample's heights. Kept by the form's bytes behind one lock and
// never destroyed, like the templates.
struct Form {
    std::string bytes;
    sx::Workbook book;
    std::size_t first;
    SampleHeights sample;
};

// A copy of the form's workbook, its first sheet's index and the sample's heights.
std::tuple<sx::Workbook, std::size_t, SampleHeights> read_form(const std::string& bytes, const std::string& label) {
    static auto* const lock = new std::mutex;
    static auto* const forms = new std::deque<Form>;
    {
        const std::lock_guard guard(*lock);
        for (const Form& f : *forms)
            if (f.bytes == bytes) return {sx::Workbook(f.book), f.first, f.sample};
    }
    sx::Workbook book(zip_package::from_template_bytes(bytes, label), label);
    const std::size_t first = book.active();
    xmlNodePtr ws = book.sheet(first);
    const SampleHeights sample{sx::row_height(ws, 1),
                               {sx::row_height(ws, 5), sx::row_height(ws, 6).value_or(43.5),
                                sx::row_height(ws, 7).value_or(43.5)}};
    book.read_styles();
    // The kept workbook is only ever copied; the log is written on a copy.
    sx::Workbook copy(book);
    const std::lock_guard guard(*lock);
    forms->push_back({bytes, std::move(book), first, sample});
    if (forms->size() > 4) forms->pop_front();
    return {std::move(copy), first, sample};
}

}  // namespace

namespace detail {

std::vector<YearMonth> months(Date start, Date end) {
    std::vector<YearMonth> out;
    for (YearMonth m = year_month(start); m <= year_month(end); m += std::chrono::months{1}) out.push_back(m);
    return out;
}

std::vector<Week> weekday_weeks(YearMonth month, Date start, Date end) {
    const sys_days first{month / 1}, last{month / std::chrono::last};
    std::vector<Week> out;
    for (sys_days monday = first - (weekday{first} - Monday); monday <= last; monday += std::chrono::weeks{1}) {
        Week week{};
        bool kept = false;
        for (unsigned d = 0; d < 5; ++d) {
            const sys_days day = monday + std::chrono::days{d};
            if (day < first || day > last || day < sys_days{start} || day > sys_days{end}) continue;
            week[d] = static_cast<unsigned>(year_month_day{day}.day());
            kept = true;
        }
        if (kept) out.push_back(week);
    }
    return out;
}

}  // namespace detail

fs::path default_template() {
    return templates_dir() / utf8_path(TEMPLATE_NAME);
}

fs::path write(const cases::Case& c, const fs::path& path, const std::optional<fs::path>& template_path) {
    const fs::path tpl = template_path.value_or(default_template());
    std::error_code ec;
    if (!fs::is_regular_file(tpl, ec)) throw MissingFileError("근무상황부 양식을 찾을 수 없습니다: " + path_text(tpl));

    const std::string label = "근무상황부 양식 " + path_text(tpl);
    auto [book, first, sample] = read_form(kelvo::read_file(tpl), label);

    const auto months = detail::months(c.start(), c.end());
    std::vector<std::size_t> order;  // the months first, then the form's other sheets
    for (std::size_t i = 0; i < months.size(); ++i) {
        const YearMonth month = months[i];
        const std::string name = month_text(month);
        std::size_t sheet = first;
        if (i == 0)
            book.rename(first, name);
        else
            sheet = book.copy(first, name);  // the first month's sheet as it now stands
        write_month_sheet(book, sheet, month, c, sample);
        if (sheet != first) book.flush(sheet);  // the first month's stays: it is copied
        order.push_back(sheet);
    }
    // Printed as a whole, the log starts with its first month; the instructions follow.
    std::vector<bool> is_month(book.size());
    for (std::size_t i : order) is_month[i] = true;
    for (std::size_t i = 0; i < book.size(); ++i)
        if (!is_month[i]) order.push_back(i);
    book.reorder(order);

    if (path.has_parent_path()) kelvo::create_folders(path.parent_path());
    zip_package::write(path, book.save());
    return path;
}

}  // namespace kelvo::exports::worklog
