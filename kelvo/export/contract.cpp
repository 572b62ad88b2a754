#include "kelvo/export/contract.h"
#include "kelvo/export/contract_detail.h"
#include "kelvo/export/errors.h"

#include <array>
#include <charconv>

#include <unicode/uchar.h>

#include "kelvo/case/calc.h"
#include "kelvo/data_dir.h"
#include "kelvo/export/contract_pay.h"
#include "kelvo/export/office_name.h"
#include "kelvo/ooxml/hwpx_edit.h"
#include "kelvo/paths.h"
#include "kelvo/text.h"

namespace kelvo::exports::contract {

namespace fs = std::filesystem;
using cases::Case;
using namespace ooxml::hwpx_edit;
using ooxml::hwpx_edit::text;  // not the namespace kelvo::text
namespace xml = ooxml::xml;

namespace {

constexpr std::string_view REFERENCE_FORMS = "[별지 제1호 서식](솔내도교육청 특수운영직군";
constexpr std::string_view DATE_SHAPE = "139";
constexpr std::string_view PLEDGER_SHAPE = "51";
// A note the contract does not need is emptied; this shape keeps its empty line from
// leaving a gap in clause 1.
constexpr std::string_view EMPTIED_NOTE_SHAPE = "6";
// Clause 4's pay lines: the first is the template's, the others copies of it.
constexpr std::string_view PAY_LINE = "- 임금 내역";

std::string trimmed(std::string_view s) { return ::kelvo::text::trim(s); }

std::string employer(const Case& c) {
    return trimmed(c.raw().employer_org + " " + c.raw().employer_kind + " " + c.raw().employer_name);
}

std::string pledging_institution(const Case& c) {
    return trimmed(c.raw().employer_org.empty() ? c.raw().workplace : c.raw().employer_org);
}

// Shortest general form with at most six significant digits: 8.0 -> 8, 32.5 -> 32.5.
std::string number(double v) {
    std::array<char, 64> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::general, 6);
    return std::string(buf.data(), r.ptr);
}

// "20" then three full stops, each after any white space: a blank date line.
bool is_blank_date_line(const std::string& t) {
    const std::u32string cps = ::kelvo::text::decode(t);
    if (cps.size() < 2 || cps[0] != U'2' || cps[1] != U'0') return false;
    size_t i = 2;
    for (int stop = 0; stop < 3; ++stop) {
        while (i < cps.size() && u_isUWhiteSpace(static_cast<UChar32>(cps[i]))) ++i;
        if (i == cps.size() || cps[i] != U'.') return false;
        ++i;
    }
    return i == cps.size();
}

// The first top-level paragraph whose text begins with `prefix`, or null.
xmlNodePtr top_level_starting(xmlNodePtr root, std::string_view prefix) {
    for (xmlNodePtr p : top_level_paragraphs(root))
        if (text_starts_with(p, prefix)) return p;
    return nullptr;
}

// Writes the pay lines in place of the template's pay line, each in its own paragraph of
// the same shape; without any line the template's goes. A template without the line
// gets none.
void fill_pay_lines(xmlNodePtr root, const Case& c) {
    xmlNodePtr first = top_level_starting(root, PAY_LINE);
    if (!first) return;
    const std::vector<std::string> lines = pay_lines(calc::run(c), c.vacation_periods);
    if (lines.empty()) {
        xml::remove(first);
        return;
    }
    xmlNodePtr last = first;
    for (size_t i = 0; i < lines.size(); ++i) {
        xmlNodePtr p = i == 0 ? first : xmlAddNextSibling(last, xmlDocCopyNode(first, first->doc, 1));
        set_text(p, lines[i]);
        last = p;
    }
}

}  // namespace

const fs::path& default_template() {
    static const fs::path path = templates_dir() / utf8_path(TEMPLATE_NAME);
    return path;
}

namespace detail {

std::string contract_period(const Case& c, bool preview) {
    if (c.start() == c.end()) return date_ko(c.start());
    if (preview) return c.raw().start + " ~ " + c.raw().end;
    return date_ko(c.start()) + "부터 " + date_ko(c.end()) + "까지";
}

std::string age(const Case& c) {
    const std::optional<Date> birth = c.birth;
    // An empty signing date means the contract start; a blank one (spaces only) means none.
    const std::optional<Date> on = c.raw().signed_on.empty() ? c.start() : c.signed_on;
    if (!birth || !on) return "";
    int years = year_of(*on) - year_of(*birth);
    if (std::pair(month_of(*on), day_of(*on)) < std::pair(month_of(*birth), day_of(*birth))) --years;
    return "만 " + std::to_string(years) + "세";
}

std::string preview_text(const Case& c) {
    return "근로계약서·서약서\n성명: " + c.raw().name + "\n직종: " + c.raw().job_type + "\n계약기간: " + contract_period(c, true) +
           "\n";
}

void trim_after_general_pledge(xmlNodePtr root) { remove_from_paragraph(root, REFERENCE_FORMS); }

void fill_first_table(xmlNodePtr root, const Case& c) {
    xmlNodePtr table = xml::first_descendant(root, HP, "tbl");
    if (!table) throw InvalidContentError("HWPX 원본에서 표를 찾지 못했습니다");
    const auto rows = xml::children(table, HP, "tr");
    if (rows.size() < 4) throw InvalidContentError("HWPX 원본의 첫 표에 행이 4개보다 적어 인적사항을 넣을 수 없습니다");
    const auto& r = c.raw();
    const std::array<std::string, 5> second = {r.name, r.gender, age(c), date_ko(c.birth), r.address};
    const std::array<std::string, 5> fourth = {"휴대폰", r.phone_mobile, date_ko(c.first_hired), r.job_type, r.contract_type};
    for (auto [row, values] : {std::pair{rows[1], &second}, std::pair{rows[3], &fourth}}) {
        const auto cells = xml::children(row, HP, "tc");
        for (size_t i = 0; i < cells.size() && i < values->size(); ++i) set_text(cells[i], (*values)[i]);
    }
}

namespace {

// The contract's own lines: title, parties, period, place, duties, hours, account, holidays.
// A line whose value is empty is a note this case does not need: emptied and given a shape
// that takes no room.
void fill_contract_body(xmlNodePtr root, const Case& c, const std::string& emp) {
    const std::string substitute =
        c.substitute ? "※ 대체근로자 계약: 원근로자 " + c.raw().original_worker + "의 " + c.raw().leave_kind +
                                " 대체. 계약기간 종료 전에 해당 휴가·휴직 사유가 소멸하면 계약을 종료할 수 있음."
                          : "";
    const std::pair<std::string_view, std::string> body[] = {
        {"근로계약서(교육공무직원 예시)", "근로계약서"},
        {"00교육장(이하", emp + "(이하 ‘사용자’라 함)과 교육공무직원 " + c.raw().name +
                             "(이하 ‘근로자’라 함)은 다음과 같이 근로계약을 체결한다."},
        {"◦ 20", "◦ 계약기간: " + detail::contract_period(c, false)},
        {"※ 기간제근로자", ""},
        {"※ 대체근로자 계약 시", substitute},
        {"해당 직원의 휴가·휴직", ""},
        {"◦ 근무장소 :", "◦ 근무장소: " + c.raw().workplace},
        {"◦ 근무내용 :", "◦ 근무내용: " + c.raw().duties},
        {"◦ 근로형태 :", "◦ 근로형태: " + c.raw().work_form},
        {"◦ 근무일 및 근로시간 :",
         "◦ 근무일 및 근로시간: 1일 " + number(c.raw().daily_hours) + "시간, 주 " + number(c.contract.weekly_hours()) + "시간"},
        {"- 월요일 ~ 금요일", "- " + c.raw().workdays + "요일: " + c.raw().begin_time + " ~ " + c.raw().end_time},
        {"◦ 휴게 :", "◦ 휴게: " + c.raw().break_time},
        {"(계좌번호 :", "(계좌번호: " + c.raw().bank + " " + c.raw().account + ")"},
        {"◦ 주휴일은", "◦ 주휴일은 매주 " + c.raw().weekly_holiday + "요일로 하고, 근로자의 날(5월 1일)은 유급휴일로 한다."},
    };
    for (const auto& [prefix, value] : body) {
        if (!value.empty()) {
            replace_prefix(root, prefix, value);
            continue;
        }
        xmlNodePtr p = top_level_starting(root, prefix);
        replace_prefix(root, prefix, value);  // the same paragraph, or the failure for a missing one
        xml::set_attribute(p, "paraPrIDRef", EMPTIED_NOTE_SHAPE);
    }
}

// The blank date lines of the contract and of the pledge get the signing date.
void fill_signing_dates(xmlNodePtr root, const Case& c) {
    const std::string signed_on = date_ko(c.signed_on);
    int dated = 0;
    for (xmlNodePtr p : top_level_paragraphs(root)) {
        if (dated == 2) break;
        if (!text_starts_with(p, "20") || !is_blank_date_line(text(p))) continue;
        set_text(p, signed_on);
        xml::set_attribute(p, "paraPrIDRef", DATE_SHAPE);
        ++dated;
    }
}

void fill_signatures(xmlNodePtr root, const Case& c, const std::string& emp, const std::string& inst) {
    const std::pair<std::string_view, std::string> signatures[] = {
        {"사 용 자 :", "사 용 자: " + emp + "  (직인)"},
        {"근 로 자 :", "근 로 자: 성명 " + c.raw().name + "  (인)"},
        {"생년월일 :", "생년월일: " + date_ko(c.birth)},
        {"주    소 :", "주소: " + c.raw().address},
        {"본인은 000학교", "본인은 " + inst + "에서 " + c.raw().job_type + "(으)로 채용됨에 따라 다음 사항을 준수할 것을 서약합니다."},
    };
    for (const auto& [prefix, value] : signatures) replace_prefix(root, prefix, value);
}

// The six numbered items after the pledge's opening sentence.
void fill_pledge_items(xmlNodePtr root, const std::string& inst) {
    const std::string office = office_name::in_use();
    const std::string items[6] = {
        "1. 근무 중 알게 된 모든 기밀사항은 계약기간 중은 물론 계약만료 후에도 외부에 일체 누설하지 않는다.",
        "2. 업무 관련 법령을 준수하고 관리자의 직무상 명령에 따른다.",
        "3. 출·퇴근시간 및 " + inst + "의 제반 근무수칙을 엄수한다.",
        "4. " + office + "의 명예와 신용을 손상하거나 업무 관련 자료를 유출하지 않는다.",
        "5. 업무 수행 중 특별한 문제점이 발생하면 즉시 관리자에게 보고하고 업무지시를 받는다.",
        "6. 「" + office + " 교육공무직원 취업규칙」에 명시된 의무사항을 준수한다.",
    };
    std::vector<xmlNodePtr> numbered;
    bool opened = false;
    const std::string opening = "본인은 " + inst;
    for (xmlNodePtr p : top_level_paragraphs(root)) {
        if (numbered.size() == 6) break;
        const std::string t = text(p);
        if (!opened) {
            opened = starts_with(t, opening);
            continue;
        }
        if (t.size() >= 2 && t[0] >= '1' && t[0] <= '6' && t[1] == '.') numbered.push_back(p);
    }
    if (numbered.size() < 6) throw InvalidContentError("HWPX 원본에서 서약 항목 6개를 찾지 못했습니다");
    for (size_t i = 0; i < 6; ++i) set_text(numbered[i], items[i]);
}

void fill_pledger(xmlNodePtr root, const Case& c) {
    xmlNodePtr pledger = nullptr;
    for (xmlNodePtr p : top_level_paragraphs(root)) {
        if (text_starts_with(p, "서약자 :")) {
            pledger = p;
            break;
        }
    }
    if (!pledger) throw InvalidContentError("HWPX 원본에서 서약자 문단을 찾지 못했습니다");
    set_text(pledger, "서약자: " + c.raw().name + "  (인)");
    xml::set_attribute(pledger, "paraPrIDRef", PLEDGER_SHAPE);
}

}  // namespace

std::string build_section(std::string_view xml_bytes, const Case& c) {
    xml::Document doc = parse_section(xml_bytes);
    xmlNodePtr root = doc.root();
    trim_after_general_pledge(root);
    // The form's own texts first: the case's texts that follow are never renamed.
    office_name::rename_in(root);
    fill_first_table(root, c);

    const std::string emp = employer(c);
    const std::string inst = pledging_institution(c);
    fill_contract_body(root, c, emp);
    fill_pay_lines(root, c);
    fill_signing_dates(root, c);
    fill_signatures(root, c, emp, inst);
    fill_pledge_items(root, inst);
    replace_prefix(root, "솔내도교육감 귀하", trimmed(inst + " " + c.raw().employer_kind + " 귀하"));
    fill_pledger(root, c);
    return dump_section(doc);
}

}  // namespace detail

fs::path write(const Case& c, const fs::path& path, const std::optional<fs::path>& template_path) {
    const fs::path& source = template_path ? *template_path : default_template();
    const auto pkg = read_shared_template(source);
    const std::string section = detail::build_section(section_of(*pkg, source), c);
    return write_filled_hwpx(*pkg, path, section, detail::preview_text(c));
}

}  // namespace kelvo::exports::contract
