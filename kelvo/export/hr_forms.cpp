// The four HR forms' fills: which paragraphs and cells of each template get the case's
// values. Each fill checks the template as it goes, so a form that lacks a part fails
// before anything is written.
#include <optional>
#include <string>

#include "kelvo/export/errors.h"
#include "kelvo/export/hr_pack.h"
#include "kelvo/export/hr_pack_detail.h"
#include "kelvo/ooxml/hwpx_edit.h"
#include "kelvo/text.h"
#include "kelvo/types.h"

namespace kelvo::exports::hr_pack::detail {

using cases::Case;
using namespace ooxml::hwpx_edit;
using ooxml::hwpx_edit::text;  // not the namespace kelvo::text
namespace xml = ooxml::xml;

namespace {

// The signing date in Korean units; `missing` is the form's own message when there is none.
std::string signing_date(const Case& c, std::string_view missing) {
    std::string date = date_ko_hangul(c.signed_on);
    if (date.empty()) throw ValidationError(std::string(missing));
    return date;
}

// The paragraph's text from `marker` on (`keep_marker`) or after it; `missing` when absent.
std::string from_marker(xmlNodePtr p, std::string_view marker, bool keep_marker, std::string_view missing) {
    const std::string t = text(p);
    const size_t at = t.find(marker);
    if (at == std::string::npos) throw InvalidContentError(std::string(missing));
    return t.substr(keep_marker ? at : at + marker.size());
}

// The one top-level paragraph that `match` accepts; `message` unless there is exactly one.
xmlNodePtr single_top_level(xmlNodePtr root, const std::function<bool(const std::string&)>& match,
                            std::string_view message) {
    xmlNodePtr found = nullptr;
    int count = 0;
    for (xmlNodePtr p : top_level_paragraphs(root)) {
        if (!match(text(p))) continue;
        found = p;
        ++count;
    }
    if (count != 1) throw InvalidContentError(std::string(message));
    return found;
}

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// The first paragraph beneath `node` whose text begins with `prefix`, or null: the lines
// that only add what the case knows are filled when the form has them.
xmlNodePtr optional_para(xmlNodePtr node, std::string_view prefix, bool top_level_only = false) {
    for (xmlNodePtr p : xml::descendants(node, HP, "p"))
        if ((!top_level_only || is_top_level(p)) && text_starts_with(p, prefix)) return p;
    return nullptr;
}

// The institution-type line with the case's kind ticked; null for a kind the form has no box for.
std::optional<std::string> institution_type_line(std::string_view kind) {
    constexpr std::string_view other = "그 밖의 아동ㆍ청소년 관련기관";
    if (kind == "학교") return "기관 유형   ■ 학교   □ 유치원   □ " + std::string(other) + "(          )";
    if (kind == "교육행정기관") return "기관 유형   □ 학교   □ 유치원   ■ " + std::string(other) + "(교육행정기관)";
    return std::nullopt;
}

}  // namespace

xmlNodePtr first_table(xmlNodePtr root) {
    xmlNodePtr table = xml::first_descendant(root, HP, "tbl");
    if (!table) throw InvalidContentError("HWPX 원본에서 표를 찾지 못했습니다");
    return table;
}

xmlNodePtr cell(xmlNodePtr table, int row, int col) {
    const auto rows = xml::children(table, HP, "tr");
    if (row >= 0 && static_cast<size_t>(row) < rows.size()) {
        const auto cells = xml::children(rows[static_cast<size_t>(row)], HP, "tc");
        if (col >= 0 && static_cast<size_t>(col) < cells.size()) return cells[static_cast<size_t>(col)];
    }
    throw InvalidContentError("HWPX 원본에서 칸 (" + std::to_string(row) + "," + std::to_string(col) + ")을 찾지 못했습니다");
}

xmlNodePtr para_starting(xmlNodePtr node, std::string_view prefix) {
    for (xmlNodePtr p : xml::descendants(node, HP, "p"))
        if (text_starts_with(p, prefix)) return p;
    throw InvalidContentError("HWPX 원본에서 문단을 찾지 못했습니다: " + std::string(prefix));
}

std::string institution(const Case& c) {
    return text::trim(c.raw().employer_org.empty() ? c.raw().workplace : c.raw().employer_org);
}

std::string recipient_line(const Case& c) { return text::trim(institution(c) + " " + c.raw().employer_kind + " 귀하"); }

void fill_crime(xmlNodePtr root, const Case& c) {
    xmlNodePtr table = first_table(root);
    xmlNodePtr name = cell(table, 3, 1);
    if (!starts_with(text(name), "성")) throw InvalidContentError("HWPX 원본에서 성명 칸을 찾지 못했습니다");
    set_text(name, "성  명  " + c.raw().name);
    // The resident registration number is written by hand; the cell is only checked.
    if (!contains(text(cell(table, 4, 0)), "주민등록번호"))
        throw InvalidContentError("HWPX 원본에서 주민등록번호 칸을 찾지 못했습니다");
    xmlNodePtr contact = cell(table, 5, 0);
    if (!starts_with(text(contact), "연락처")) throw InvalidContentError("HWPX 원본에서 연락처 칸을 찾지 못했습니다");
    set_text(contact, "연락처(휴대전화 등)  " + c.raw().phone_mobile);

    xmlNodePtr consent = para_starting(table, "본인은 ○○기관");
    const std::string rest =
        from_marker(consent, "의 취업자등으로서", true, "HWPX 원본에서 취업자 동의 문장을 찾지 못했습니다");
    set_text(consent, "본인은 " + institution(c) + rest);
    xmlNodePtr date = para_starting(table, "년");
    set_text(date, signing_date(c, "계약체결일이 없어 동의서 날짜를 넣을 수 없습니다"));
    set_text(para_starting(table, "동의자"), "동의자  " + c.raw().name);

    const std::string workplace = text::trim(c.raw().workplace);
    if (xmlNodePtr org = optional_para(table, "기 관 명"); org && !workplace.empty())
        set_text(org, "기 관 명  " + workplace);
    if (xmlNodePtr kind = optional_para(table, "기관 유형"))
        if (const auto line = institution_type_line(text::trim(c.raw().institution))) set_text(kind, *line);
}

void trim_disqual_special(xmlNodePtr root) { remove_from_paragraph(root, "【붙임 3】"); }

void fill_disqual(xmlNodePtr root, const Case& c) {
    trim_disqual_special(root);
    xmlNodePtr table = first_table(root);
    constexpr std::string_view marker = "으로 근로계약을 체결함에 있어";
    xmlNodePtr statement = para_starting(table, "본인은 솔내도OO교육지원청");
    const std::string rest = from_marker(statement, marker, false, "HWPX 원본에서 결격확인 본문을 찾지 못했습니다");
    set_text(statement, "본인은 " + institution(c) + " " + c.raw().job_type + "(으)로 근로계약을 체결함에 있어" + rest);
    xmlNodePtr date = para_starting(table, "20○○년");
    set_text(date, signing_date(c, "계약체결일이 없어 확인서 날짜를 넣을 수 없습니다"));
    set_text(para_starting(table, "채용예정자:"), "채용예정자: " + c.raw().name + "  (서명)");
    set_text(para_starting(table, "OO초등학교장 귀하"), recipient_line(c));
}

void fill_checklist(xmlNodePtr root, const Case& c) {
    // A short line only: a sentence that happens to begin with 년 is no date line.
    xmlNodePtr date = single_top_level(
        root,
        [](const std::string& t) {
            return starts_with(t, "년") && contains(t, "월") && contains(t, "일") && text::decode(t).size() <= 40;
        },
        "HWPX 원본에서 체크리스트 날짜 문단을 찾지 못했습니다");
    set_text(date, signing_date(c, "계약체결일이 없어 체크리스트 날짜를 넣을 수 없습니다"));
    xmlNodePtr signature = single_top_level(
        root, [](const std::string& t) { return t.ends_with("(서명)") && contains(t, "지 원 자"); },
        "HWPX 원본에서 체크리스트 서명 문단을 찾지 못했습니다");
    set_text(signature, "지 원 자  " + c.raw().name + "  (서명)");

    if (xmlNodePtr org = optional_para(root, "채용기관:", true)) set_text(org, "채용기관: " + institution(c));
    if (xmlNodePtr to = optional_para(root, "OO초등학교장 귀하", true)) set_text(to, recipient_line(c));
}

void fill_privacy(xmlNodePtr root, const Case& c) {
    xmlNodePtr intro = para_starting(root, "OO초등학교는");
    const std::string rest =
        from_marker(intro, "는 교육공무직원의", true, "HWPX 원본에서 개인정보 동의 도입 문장을 찾지 못했습니다");
    set_text(intro, institution(c) + rest);

    xmlNodePtr date = nullptr;
    int dates = 0;
    for (xmlNodePtr p : xml::descendants(root, HP, "p")) {
        if (!text_starts_with(p, "20")) continue;
        const std::string t = text(p);
        if (contains(t, "년") && contains(t, "월")) {
            date = p;
            ++dates;
        }
    }
    if (dates != 1) throw InvalidContentError("HWPX 원본에서 개인정보 동의서 날짜 문단을 찾지 못했습니다");
    set_text(date, signing_date(c, "계약체결일이 없어 개인정보 동의서 날짜를 넣을 수 없습니다"));
    set_text(para_starting(root, "성명:"), "성명: " + c.raw().name + "  (서명 또는 인)");
    set_text(para_starting(root, "OO초등학교장"), recipient_line(c));
}

}  // namespace kelvo::exports::hr_pack::detail
