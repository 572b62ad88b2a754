// The employment contract and pledge written from a case, read back from the file.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include <gtest/gtest.h>

#include "kelvo/atomic_file.h"
#include "kelvo/case/model.h"
#include "kelvo/export/contract.h"
#include "kelvo/export/contract_pay.h"
#include "kelvo/export/errors.h"
#include "tests/export/hwpx_test_support.h"

namespace {

using namespace kelvo_test;
using kelvo::cases::model::CaseData;
using kelvo::cases::typed;
namespace contract = kelvo::exports::contract;
namespace zip_package = kelvo::ooxml::zip_package;

CaseData example() { return CaseData::load(fs::path(KELVO_SOURCE_DIR) / "examples" / "daily-substitute-3weeks.json"); }

// What the tests compare after a contract has been written and opened again. A top-level paragraph
// with a table inside adds its rows to `table`; one without adds its text to `paragraphs`.
struct Written {
    std::vector<std::string> paragraphs;  // "[paraPrIDRef] text" of each top-level paragraph without a table
    std::vector<std::vector<std::string>> table;
    std::string preview;
};

Written read_back(const fs::path& file) {
    const zip_package::Package pkg = zip_package::read(file);
    const xml::Document doc = hc::parse_section(pkg.find("Contents/section0.xml")->data);
    Written w;
    for (xmlNodePtr p : hc::top_level_paragraphs(doc.root())) {
        if (xmlNodePtr tbl = xml::first_descendant(p, hc::HP, "tbl")) {
            for (xmlNodePtr tr : xml::children(tbl, hc::HP, "tr")) {
                // The row is added before its cells are read, so a row without cells still counts
                // towards the number of rows.
                w.table.emplace_back();
                for (xmlNodePtr tc : xml::children(tr, hc::HP, "tc")) w.table.back().push_back(hc::text(tc));
            }
            continue;
        }
        // The shape reference is put before the text so that one string comparison covers both. An
        // emptied paragraph of shape 6 reads "[6] ", with the blank kept.
        w.paragraphs.push_back("[" + xml::attribute(p, "paraPrIDRef") + "] " + hc::text(p));
    }
    w.preview = pkg.find("Preview/PrvText.txt")->data;
    return w;
}

// Writes with the default template, as no third argument is passed. The case must be free of input
// problems for typed(c) to work. A wrong return path is reported with EXPECT, so the file is still
// read back.
Written write_and_read(const CaseData& c, const std::string& name) {
    const fs::path out = scratch_dir(name) / "계약서.hwpx";
    EXPECT_EQ(contract::write(typed(c), out), out);
    return read_back(out);
}

// The three comparisons are exact, so a paragraph that is missing, added, moved or given another
// shape fails the test. CaseVariants looks for named lines and would not notice such a change
// elsewhere.
TEST(ContractWriter, FillsTheExampleParagraphByParagraph) {
    const Written w = write_and_read(example(), "example");
    // The wage line can be checked by hand: 12,860 won an hour for 8 hours gives 102,880 won a
    // day.
    const std::vector<std::string> expected = {
        "[139] 근로계약서",
        "[0] 수원한빛초등학교 학교장 박정우(이하 ‘사용자’라 함)과 교육공무직원 김하늘(이하 ‘근로자’라 함)은 다음과 같이 "
        "근로계약을 체결한다.",
        "[4] ■ 근로자 인적사항",
        "[4] 1. 근로계약기간",
        "[1] ◦ 계약기간: 2026. 3. 2.부터 2026. 3. 20.까지",
        "[6] ",  // an emptied note takes the shape of a hairline, so it leaves no gap
        "[2] ※ 대체근로자 계약: 원근로자 이서연의 병가 대체. 계약기간 종료 전에 해당 휴가·휴직 사유가 소멸하면 계약을 "
        "종료할 수 있음.",
        "[6] ",
        "[4] 2. 근무장소 및 업무내용",
        "[1] ◦ 근무장소: 수원한빛초등학교",
        "[1] ◦ 근무내용: 해당 직종 사업부서 및 운영부서의 장이 분장하는 업무",
        "[1] ◦ 근로형태: 상시근무자",
        "[4] 3. 근로시간 및 휴게",
        "[1] ◦ 근무일 및 근로시간: 1일 8시간, 주 40시간",
        "[2] - 월화수목금요일: 08:30 ~ 17:30",
        "[1] ◦ 휴게: 12:00 ~ 13:00",
        "[1] ◦ 업무상 필요한 경우 근로자와 합의하여 시업·종업 시각과 휴게시간을 조정할 수 있다.",
        "[1] ◦ 연장·야간·휴일근로는 근로자의 동의를 받아 실시하며, 「근로기준법」에 따른 가산임금을 지급하거나 보상휴가를 "
        "부여한다.",
        "[4] 4. 임금",
        "[1] ◦ 임금은 「솔내도교육청 교육공무직원 임금 지급 기준」에 따라 기본급과 각종 수당으로 구성하며, 소정근로시간과 "
        "근무일수에 따라 지급한다.",
        "[2] - 일급제(2026. 3. 2.부터 2026. 3. 20.까지): 시간급 12,860원, 1일 8시간, 일급 102,880원",
        "[1] ◦ 임금지급일: 매월 20일(지급일이 토요일 또는 공휴일이면 그 전날 지급)",
        "[1] ◦ 지급방법: 근로자 명의의 예금계좌에 입금",
        "[2] (계좌번호: 농협은행 302-1234-5678-91)",
        "[1] ◦ 계약기간이 1개월에 미치지 못하거나 월 중에 채용·퇴직하는 경우에는 일할 계산하여 지급한다.",
        "[4] 5. 휴일 및 휴가",
        "[1] ◦ 주휴일은 매주 일요일로 하고, 근로자의 날(5월 1일)은 유급휴일로 한다.",
        "[1] ◦ 「관공서의 공휴일에 관한 규정」에 따른 공휴일과 대체공휴일은 유급휴일로 한다.",
        "[1] ◦ 연차유급휴가, 병가, 특별휴가 등은 「근로기준법」과 「솔내도교육청 교육공무직원 취업규칙」에서 정하는 바에 "
        "따른다.",
        "[4] 6. 사회보험 적용",
        "[1] ◦ 국민연금, 국민건강보험, 고용보험, 산업재해보상보험을 관계 법령에 따라 적용한다.",
        "[4] 7. 근로계약서 교부",
        "[1] ◦ 사용자는 근로계약을 체결함과 동시에 이 계약서를 사본하여 근로자의 교부 요구와 관계없이 근로자에게 "
        "교부한다(「근로기준법」 제17조).",
        "[4] 8. 기타",
        "[1] ◦ 근로자는 계약기간 중 퇴직하려는 경우 퇴직 예정일 30일 전까지 사용자에게 알려야 한다.",
        "[1] ◦ 이 계약에서 정하지 아니한 사항은 「근로기준법」, 「기간제 및 단시간근로자 보호 등에 관한 법률」과 "
        "「솔내도교육청 교육공무직원 취업규칙」에 따른다.",
        "[139] 2026. 2. 27.",
        "[7] 사 용 자: 수원한빛초등학교 학교장 박정우  (직인)",  // kept with the next line
        "[7] 근 로 자: 성명 김하늘  (인)",
        "[7] 생년월일: 1988. 4. 12.",
        "[51] 주소: 경기도 수원시 팔달구 효원로 1",
        "[139] 서    약    서",
        "[0] 본인은 수원한빛초등학교에서 행정실무사(으)로 채용됨에 따라 다음 사항을 준수할 것을 서약합니다.",
        "[1] 1. 근무 중 알게 된 모든 기밀사항은 계약기간 중은 물론 계약만료 후에도 외부에 일체 누설하지 않는다.",
        "[1] 2. 업무 관련 법령을 준수하고 관리자의 직무상 명령에 따른다.",
        "[1] 3. 출·퇴근시간 및 수원한빛초등학교의 제반 근무수칙을 엄수한다.",
        "[1] 4. 솔내도교육청의 명예와 신용을 손상하거나 업무 관련 자료를 유출하지 않는다.",
        "[1] 5. 업무 수행 중 특별한 문제점이 발생하면 즉시 관리자에게 보고하고 업무지시를 받는다.",
        "[1] 6. 「솔내도교육청 교육공무직원 취업규칙」에 명시된 의무사항을 준수한다.",
        "[139] 2026. 2. 27.",
        "[51] 서약자: 김하늘  (인)",
        "[0] 수원한빛초등학교 학교장 귀하",
        // Nothing of the reference forms follows.
    };
    EXPECT_EQ(w.paragraphs, expected);
    // The age is counted at the signing date: born on 12 April 1988 and signed on 27 February
    // 2026, the worker is still 37 and turns 38 about six weeks later. The cell under 최초 채용일 stays
    // empty.
    const std::vector<std::vector<std::string>> table = {
        {"성명", "성별", "연령", "생년월일", "주소"},
        {"김하늘", "여", "만 37세", "1988. 4. 12.", "경기도 수원시 팔달구 효원로 1"},
        {"연락처", "전화번호", "최초 채용일", "직종", "계약형태"},
        {"휴대폰", "010-1234-5678", "", "행정실무사", "기간제근로자(대체)"},
    };
    EXPECT_EQ(w.table, table);
    // The preview keeps the dates as the case has them, 2026-03-02, whereas the body of the
    // contract shows 2026. 3. 2.
    EXPECT_EQ(w.preview, "근로계약서·서약서\n성명: 김하늘\n직종: 행정실무사\n계약기간: 2026-03-02 ~ 2026-03-20\n");
}

// How often each line occurs.
std::map<std::string, int> counts(const std::vector<std::string>& lines) {
    std::map<std::string, int> out;
    for (const auto& l : lines) ++out[l];
    return out;
}

TEST(ContractWriter, CaseVariants) {
    struct Variant {
        const char* what;
        std::function<void(CaseData&)> edit;
        std::vector<std::string> lines;  // each must occur (as often as listed)
        std::string age;
        // Expected rest of the preview after its period label. Two dates appear as typed, while a
        // one-day contract appears as one reformatted date.
        std::string preview_period;
    };
    // Some expected values worked out: a worker born on 3 March 2000 is 25 when signing on 2 March
    // 2026 and 26 when signing a day later; without a signing date the start, 2 March, counts,
    // giving 25. Working 6.5 hours on three days makes 19.5 a week. The plain example has two
    // empty paragraphs of shape 6, and emptying the substitute clause adds the third.
    const Variant variants[] = {
        {"one-day contract", [](CaseData& c) { c.start = c.end = "2026-03-02"; },
         {"[1] ◦ 계약기간: 2026. 3. 2."}, "만 37세", "2026. 3. 2."},
        {"dates as typed in the preview", [](CaseData& c) { c.start = "2026.3.2"; c.end = "2026/03/31"; },
         {"[1] ◦ 계약기간: 2026. 3. 2.부터 2026. 3. 31.까지"}, "만 37세", "2026.3.2 ~ 2026/03/31"},
        {"not a substitute: the paragraph stays, empty",
         [](CaseData& c) { c.contract_type = "기간제근로자"; },
         {"[1] ◦ 계약기간: 2026. 3. 2.부터 2026. 3. 20.까지", "[6] ", "[6] ", "[6] "}, "만 37세",
         "2026-03-02 ~ 2026-03-20"},
        {"no employer organisation: kind first, workplace pledges",
         [](CaseData& c) { c.employer_org = ""; c.workplace = "한빛초등학교"; c.employer_kind = "교육지원청교육장"; },
         {"[0] 교육지원청교육장 박정우(이하 ‘사용자’라 함)과 교육공무직원 김하늘(이하 ‘근로자’라 함)은 다음과 같이 "
          "근로계약을 체결한다.",
          "[7] 사 용 자: 교육지원청교육장 박정우  (직인)",
          "[0] 본인은 한빛초등학교에서 행정실무사(으)로 채용됨에 따라 다음 사항을 준수할 것을 서약합니다.",
          "[1] 3. 출·퇴근시간 및 한빛초등학교의 제반 근무수칙을 엄수한다.", "[0] 한빛초등학교 교육지원청교육장 귀하"},
         "만 37세", "2026-03-02 ~ 2026-03-20"},
        {"no signing date: empty date lines, still shape 139; age at the start",
         [](CaseData& c) { c.signed_on = ""; c.birth = "2000-03-03"; },
         {"[139] ", "[139] ", "[7] 생년월일: 2000. 3. 3."}, "만 25세", "2026-03-02 ~ 2026-03-20"},
        {"birthday on the signing date", [](CaseData& c) { c.signed_on = "2026-03-03"; c.birth = "2000-03-03"; },
         {"[139] 2026. 3. 3."}, "만 26세", "2026-03-02 ~ 2026-03-20"},
        {"the day before the birthday", [](CaseData& c) { c.signed_on = "2026-03-02"; c.birth = "2000-03-03"; },
         {}, "만 25세", "2026-03-02 ~ 2026-03-20"},
        {"no birth date", [](CaseData& c) { c.birth = ""; }, {"[7] 생년월일:"}, "", "2026-03-02 ~ 2026-03-20"},
        {"part-time hours and other weekdays",
         [](CaseData& c) { c.daily_hours = 6.5; c.workdays = "월수금"; c.weekly_holiday = "토"; },
         {"[1] ◦ 근무일 및 근로시간: 1일 6.5시간, 주 19.5시간", "[2] - 월수금요일: 08:30 ~ 17:30",
          "[1] ◦ 주휴일은 매주 토요일로 하고, 근로자의 날(5월 1일)은 유급휴일로 한다."},
         "만 37세", "2026-03-02 ~ 2026-03-20"},
        {"text that XML must escape", [](CaseData& c) { c.name = "A&B <김>"; },
         {"[51] 서약자: A&B <김>  (인)"}, "만 37세", "2026-03-02 ~ 2026-03-20"},
    };
    for (const auto& v : variants) {
        CaseData c = example();
        v.edit(c);
        const Written w = write_and_read(c, "variant");
        const auto have = counts(w.paragraphs);
        // Counting the expected lines first turns repeats into a number: "[6] " listed three times
        // becomes one entry with n = 3.
        for (const auto& [line, n] : counts(v.lines)) {
            const auto it = have.find(line);
            // At least n is asked for, not exactly n, because the document may hold further
            // paragraphs with the same text, such as empty ones. A line that does not occur counts
            // as 0.
            EXPECT_GE(it == have.end() ? 0 : it->second, n) << v.what << ": " << line;
        }
        // The next check indexes row 1, so a wrong number of rows has to stop the test here. Later
        // variants are then not run.
        ASSERT_EQ(w.table.size(), 4u) << v.what;
        EXPECT_EQ(w.table[1][2], v.age) << v.what;
        // Takes the whole text behind the label, so the period must be the last line of the
        // preview and end in one line break.
        EXPECT_EQ(w.preview.substr(w.preview.find("계약기간: ") + std::string("계약기간: ").size()), v.preview_period + "\n")
            << v.what;
    }
}

CaseData example_named(const std::string& file) { return CaseData::load(fs::path(KELVO_SOURCE_DIR) / "examples" / file); }

// The paragraphs of clause 4 between its opening sentence and the pay day, as written.
std::vector<std::string> pay_clause(const Written& w) {
    std::vector<std::string> out;
    // Turns true at the sentence beginning "◦ 임금은" and stays true until the loop leaves at the pay
    // day. If that sentence is missing, the result is empty.
    bool in = false;
    for (const auto& p : w.paragraphs) {
        // Drops the "[1] " in front, so that the clause is recognised whatever shape its
        // paragraphs have. The lines collected below keep their prefix.
        const std::string text = p.substr(p.find("] ") + 2);
        if (text.starts_with("◦ 임금지급일")) break;
        // The order matters: the line is taken before the flag is updated, so the opening sentence
        // is left out, and the pay day ends the loop before it could be taken.
        if (in) out.push_back(p);
        in = in || text.starts_with("◦ 임금은");
    }
    return out;
}

TEST(ContractPay, ClauseFourStatesTheWageOfEveryKindOfContract) {
    struct Case {
        const char* what;
        CaseData c;
        std::vector<std::string> lines;
    };
    // The contract runs over the change, so clause 4 needs one line per rate: 12,500 x 8 = 100,000
    // won up to 28 February and 12,860 x 8 = 102,880 won from 1 March. The signing date moves too,
    // as the example's 27 February would fall after the new start.
    CaseData across_march = example();  // the living wage changes on 1 March 2026
    across_march.contract_type = "기간제근로자";
    across_march.start = "2026-02-23";
    across_march.end = "2026-03-06";
    across_march.signed_on = "2026-02-20";
    // A case with input problems cannot be typed, so no contract is written from it; its
    // result would state no pay.
    CaseData problems = example();
    problems.start = "";
    // The calculation accepts the untyped case and still returns a result; pay_lines answers it
    // with an empty list, not with an exception.
    EXPECT_TRUE(contract::pay_lines(kelvo::calc::run(problems)).empty());
    // The part-time amounts can be checked against the full-time ones: 30 of 40 hours gives
    // 2,144,500 x 0.75 = 1,608,375 won of base pay from March, while the meal allowance stays at
    // 160,000 won.
    const Case cases[] = {
        {"daily rate", example(),
         {"[2] - 일급제(2026. 3. 2.부터 2026. 3. 20.까지): 시간급 12,860원, 1일 8시간, 일급 102,880원"}},
        {"two daily rates", across_march,
         {"[2] - 일급제(2026. 2. 23.부터 2026. 2. 28.까지): 시간급 12,500원, 1일 8시간, 일급 100,000원",
          "[2] - 일급제(2026. 3. 1.부터 2026. 3. 6.까지): 시간급 12,860원, 1일 8시간, 일급 102,880원"}},
        {"switching", example_named("extension-switch.json"),
         {"[2] - 일급제(2026. 3. 2.부터 2026. 3. 15.까지): 시간급 12,860원, 1일 8시간, 일급 102,880원",
          "[2] - 2026. 3. 16.부터 계약 연장에 따라 월급제를 적용한다.",
          "[2] - 월급제(2026. 3. 16.부터 2026. 5. 31.까지) 월 지급액: 기본급 2,144,500원, 정액급식비 160,000원"}},
        // Off in vacations: the amounts are those of a month without vacation, and the
        // vacations are named after the monthly lines.
        {"monthly with allowances, bonuses and vacations", example_named("school-year-vacations.json"),
         {"[2] - 월급제(2026. 3. 2.부터 2027. 2. 28.까지) 월 지급액(방학이 없는 달 기준): 기본급 2,144,500원, "
          "정액급식비 160,000원, 근속수당 82,000원, 가족수당 90,000원",
          "[2] - 방학 중 비근무: 방학기간(2026. 7. 20. ~ 2026. 8. 28., 2027. 1. 4. ~ 2027. 2. 26.)에는 근무하지 "
          "않으며, 방학이 든 달의 임금은 유급일수에 따라 일할 계산하여 지급한다.",
          "[2] - 상여금: 정기상여금 500,000원(2026년 8월), 명절휴가비 1,072,250원(2026년 9월), 정기상여금 "
          "500,000원(2027년 1월), 명절휴가비 1,072,250원(2027년 2월)"}},
        // Thirty hours a week: base pay and risk allowance in proportion; new amounts from March.
        {"short-time, amounts changing in March", example_named("part-time-cook-across-march.json"),
         {"[2] - 월급제(2026. 2. 2.부터 2026. 2. 28.까지) 월 지급액: 기본급 1,549,500원, 위험수당 52,500원, "
          "정액급식비 160,000원",
          "[2] - 월급제(2026. 3. 1.부터 2026. 4. 30.까지) 월 지급액: 기본급 1,608,375원, 위험수당 52,500원, "
          "정액급식비 160,000원",
          "[2] - 상여금: 명절휴가비 1,072,250원(2026년 2월)"}},
    };
    for (const auto& k : cases) {
        const Written w = write_and_read(k.c, "pay");
        EXPECT_EQ(pay_clause(w), k.lines) << k.what;
        EXPECT_TRUE(std::none_of(w.paragraphs.begin(), w.paragraphs.end(),
                                 [](const auto& p) { return p.find("임금 내역") != std::string::npos; }))
            << k.what;
    }
}

// The vacation terms follow the vacations that reach into the monthly salary. The case runs
// daily rate from 2 to 15 March and monthly salary from 16 March to 31 May.
TEST(ContractPay, VacationTermsWhenVacationsReachTheMonthlySalary) {
    // These texts carry no "[2] " in front, because they are compared with the result of pay_lines
    // itself and not with paragraphs read from a file.
    const std::string daily = "- 일급제(2026. 3. 2.부터 2026. 3. 15.까지): 시간급 12,860원, 1일 8시간, 일급 102,880원";
    const std::string switched = "- 2026. 3. 16.부터 계약 연장에 따라 월급제를 적용한다.";
    const std::string plain = "- 월급제(2026. 3. 16.부터 2026. 5. 31.까지) 월 지급액: 기본급 2,144,500원, 정액급식비 160,000원";
    // Differs from `plain` by the words in brackets after 월 지급액. In the cases below it goes
    // together with a `terms` line.
    const std::string vacation_month =
        "- 월급제(2026. 3. 16.부터 2026. 5. 31.까지) 월 지급액(방학이 없는 달 기준): 기본급 2,144,500원, 정액급식비 160,000원";
    const auto terms = [](const std::string& periods) {
        return "- 방학 중 비근무: 방학기간(" + periods +
               ")에는 근무하지 않으며, 방학이 든 달의 임금은 유급일수에 따라 일할 계산하여 지급한다.";
    };
    using Rows = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* what;
        const char* work_form;
        Rows vacations;
        std::vector<std::string> lines;
    };
    // The boundary is 16 March, when the monthly salary starts. A vacation from 9 to 13 March ends
    // before it and changes nothing; one from 9 to 16 March touches it by one day and brings in
    // the terms. The one from 1 June starts after the contract has ended on 31 May, so it is not
    // named.
    const Case cases[] = {
        {"no vacation", "방학 중 비근무자", {}, {daily, switched, plain}},
        {"a vacation in the daily-rate part only", "방학 중 비근무자", {{"2026-03-09", "2026-03-13"}},
         {daily, switched, plain}},
        {"a worker who works in vacations", "상시근무자", {{"2026-05-04", "2026-05-08"}}, {daily, switched, plain}},
        // One day into the monthly part is enough; every vacation of the contract is named, in
        // date order, and one outside the contract is not.
        {"several vacations typed out of order", "방학 중 비근무자",
         {{"2026-06-01", "2026-06-05"}, {"2026-05-04", "2026-05-08"}, {"2026-03-09", "2026-03-16"}},
         {daily, switched, vacation_month, terms("2026. 3. 9. ~ 2026. 3. 16., 2026. 5. 4. ~ 2026. 5. 8.")}},
        {"a one-day vacation", "방학 중 비근무자", {{"2026-05-04", ""}},
         {daily, switched, vacation_month, terms("2026. 5. 4.")}},
    };
    for (const auto& k : cases) {
        CaseData c = example_named("extension-switch.json");
        c.work_form = k.work_form;
        // The vacations go into the calendar in the order given here, so putting them in date
        // order is left to the code under test.
        for (const auto& [start, end] : k.vacations)
            c.school_calendar.push_back(nlohmann::ordered_json{{"kind", "방학기간"}, {"start", start}, {"end", end}});
        const auto typed_case = typed(c);
        EXPECT_EQ(contract::pay_lines(kelvo::calc::run(typed_case), typed_case.vacation_periods), k.lines) << k.what;
    }
}

// The shipped template's section, changed by `edit`, packed as a new template file.
fs::path broken_template(const fs::path& dir, const std::string& name, const std::function<void(zip_package::Package&)>& edit) {
    zip_package::Package pkg = zip_package::read(contract::default_template());
    edit(pkg);
    const fs::path p = dir / name;
    zip_package::write(p, pkg);
    return p;
}

// Makes an edit that replaces the first occurrence of `from` in the raw section text. The strings
// are captured by value because the edit runs after this call has returned.
std::function<void(zip_package::Package&)> in_section(std::string from, std::string to) {
    return [from, to](zip_package::Package& pkg) {
        std::string& s = pkg.find("Contents/section0.xml")->data;
        const size_t at = s.find(from);
        // Without this check a reworded template would turn the edit into nothing and the case
        // would fail for an unclear reason. ASSERT leaves just this lambda, so the template is
        // still written, unchanged, and the failure is recorded.
        ASSERT_NE(at, std::string::npos) << from;
        s.replace(at, from.size(), to);
    };
}

std::function<void(zip_package::Package&)> cut_section(std::string from, std::string until) {
    return [from, until](zip_package::Package& pkg) {
        std::string& s = pkg.find("Contents/section0.xml")->data;
        const size_t a = s.find(from);
        // The search starts at `a` so that an earlier closing tag is not taken. If `from` was not
        // found, it begins at npos and finds nothing either, which the check below reports.
        const size_t b = s.find(until, a);
        ASSERT_TRUE(a != std::string::npos && b != std::string::npos) << from;
        // `until` goes too. With a = 10, b = 50 and "</hp:tbl>", which has 9 characters, the
        // length is 50 + 9 - 10 = 49.
        s.erase(a, b + until.size() - a);
    };
}

// Gives the writer one damaged template after another, then one that does not exist. Message and
// exception type are checked in separate runs, and the target is examined once at the end.
TEST(ContractTemplate, BrokenTemplatesFailBeforeAnythingIsWritten) {
    const fs::path dir = scratch_dir("broken");
    const fs::path target = dir / "out" / kelvo::utf8_path("계약서.hwpx");
    fs::create_directories(target.parent_path());
    // A contract already in place makes an early write visible, as its text would change. The
    // target has a folder of its own, apart from the damaged templates, so the listing at the end
    // shows just what the writer left.
    kelvo::write_file_atomically(target, "previous contract");

    struct Case {
        const char* file;
        std::function<void(zip_package::Package&)> edit;
        std::string message;
    };
    // Each edit spoils one thing the writer looks for. The long text for three-rows.hwpx is needed
    // to hit one particular row, the one whose first cell is 휴대폰; a plain "<hp:tr>" would match
    // the first row in the section instead.
    const Case cases[] = {
        {"no-reference.hwpx", in_section("[별지 제1호 서식]", "[별지 제9호 서식]"),
         "HWPX 원본의 특수운영직군 시작 위치를 찾지 못했습니다"},
        {"no-table.hwpx", cut_section("<hp:tbl ", "</hp:tbl>"), "HWPX 원본에서 표를 찾지 못했습니다"},
        {"three-rows.hwpx", cut_section("<hp:tr><hp:tc name=\"\" header=\"0\" hasMargin=\"0\" protect=\"0\" editable=\"0\" "
                                        "dirty=\"0\" borderFillIDRef=\"2\"><hp:subList id=\"\" textDirection=\"HORIZONTAL\" "
                                        "lineWrap=\"BREAK\" vertAlign=\"CENTER\" linkListIDRef=\"0\" linkListNextIDRef=\"0\" "
                                        "textWidth=\"0\" textHeight=\"0\" hasTextRef=\"0\" hasNumRef=\"0\"><hp:p id=\"0\" "
                                        "paraPrIDRef=\"5\" styleIDRef=\"0\" pageBreak=\"0\" columnBreak=\"0\" merged=\"0\">"
                                        "<hp:run charPrIDRef=\"0\"><hp:t>휴대폰",
                                        "</hp:tr>"),
         "HWPX 원본의 첫 표에 행이 4개보다 적어 인적사항을 넣을 수 없습니다"},
        {"no-break.hwpx", in_section("◦ 휴게 :", "◦ 휴식 :"), "HWPX 원본에서 문단을 찾지 못했습니다: ◦ 휴게 :"},
        {"no-address.hwpx", in_section("주    소 :", "주소 :"), "HWPX 원본에서 문단을 찾지 못했습니다: 주    소 :"},
        {"five-items.hwpx", in_section("6. 취업규칙", "여섯째, 취업규칙"), "HWPX 원본에서 서약 항목 6개를 찾지 못했습니다"},
        {"no-pledger.hwpx", in_section("서약자 :", "서약인 :"), "HWPX 원본에서 서약자 문단을 찾지 못했습니다"},
        {"bad-xml.hwpx", in_section("</hs:sec>", "</hs:se>"),
         "HWPX 본문(Contents/section0.xml)의 XML 형식이 올바르지 않습니다 (2행)"},
        {"doctype.hwpx", in_section("<hs:sec ", "<!DOCTYPE hs:sec [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><hs:sec "),
         "HWPX 본문(Contents/section0.xml)에 문서형 선언(DOCTYPE)이 있어 읽지 않습니다"},
        {"no-section.hwpx",
         [](zip_package::Package& pkg) { std::erase_if(pkg.entries, [](auto& e) { return e.name == "Contents/section0.xml"; }); },
         "HWPX 원본에 본문(Contents/section0.xml)이 없습니다: " + (dir / "no-section.hwpx").string()},
    };
    for (const auto& c : cases) {
        const fs::path tmpl = broken_template(dir, c.file, c.edit);
        EXPECT_EQ(message_of([&] { contract::write(typed(example()), target, tmpl); }), c.message) << c.file;
        EXPECT_THROW(contract::write(typed(example()), target, tmpl), kelvo::exports::InvalidContentError) << c.file;
    }
    const fs::path missing = dir / "missing.hwpx";
    EXPECT_EQ(message_of([&] { contract::write(typed(example()), target, missing); }),
              "HWPX 원본을 찾을 수 없습니다: " + missing.string());
    EXPECT_THROW(contract::write(typed(example()), target, missing), kelvo::exports::MissingFileError);

    EXPECT_EQ(kelvo::read_file(target), "previous contract");
    // A temporary file left beside the target would show up here as a second name.
    EXPECT_EQ(file_names(target.parent_path()), std::vector<std::string>{"계약서.hwpx"});
}

struct CliRun {
    int status;
    std::string out, err;
};

// Runs the program through the shell with its two output streams sent to files in `dir`, then
// reads them back. `args` goes into the command as it is, so callers put quotes around their
// paths.
CliRun run_cli(const std::string& args, const fs::path& dir) {
    const fs::path out = dir / "stdout", err = dir / "stderr";
    const std::string cmd = std::string("\"") + KELVO_CLI + "\" " + args + " >\"" + out.string() + "\" 2>\"" + err.string() + "\"";
    const int raw = std::system(cmd.c_str());
    // On POSIX std::system returns a wait status, not the exit code, so it has to be unpacked with
    // these macros first. A program ended by a signal gives -1.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, kelvo::read_file(out), kelvo::read_file(err)};
}

// Covers three exit codes: 0 with the written path on standard output, 1 when the case has input
// problems, 2 when the template is missing. The two failing runs may leave no contract.
TEST(ContractCli, ExportsRefusesProblemsAndReportsFileErrors) {
    KELVO_SKIP_SHELL_RUNS_ON_WINDOWS();
    const fs::path dir = scratch_dir("cli");
    const std::string example_path = std::string(KELVO_SOURCE_DIR) + "/examples/daily-substitute-3weeks.json";
    // The test does not create 새 폴더, so the program has to make the folder itself.
    const fs::path out = dir / "새 폴더" / "김하늘_근로계약서.hwpx";

    const CliRun ok = run_cli("export-contract \"" + example_path + "\" \"" + out.string() + "\"", dir);
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(ok.out, out.string() + "\n");
    EXPECT_EQ(read_back(out).paragraphs.back(), "[0] 수원한빛초등학교 학교장 귀하");

    CaseData bad = example();
    bad.start = "";
    bad.save(dir / "bad.json");
    const CliRun refused = run_cli("export-contract \"" + (dir / "bad.json").string() + "\" \"" + (dir / "x.hwpx").string() + "\"", dir);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("계약시작일"), std::string::npos) << refused.out;
    EXPECT_FALSE(fs::exists(dir / "x.hwpx"));

    const CliRun missing = run_cli("export-contract \"" + example_path + "\" \"" + (dir / "y.hwpx").string() + "\" \"" +
                                    (dir / "none.hwpx").string() + "\"",
                                dir);
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "HWPX 원본을 찾을 수 없습니다: " + (dir / "none.hwpx").string() + "\n");
    EXPECT_FALSE(fs::exists(dir / "y.hwpx"));
}

// The set-up installs an independent reader (kordoc) when npm is available; its structure check and its text must agree with what we meant to write.
TEST(ContractReader, IndependentReaderValidatesAndReadsTheContract) {
    const fs::path reader = KELVO_HWPX_READER;
    // The package is looked up first, and node is started for its version just when that is there.
    // A machine lacking either skips the test and does not fail it.
    if (!fs::exists(reader / "node_modules" / "kordoc" / "package.json") || std::system("node --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "kordoc or node not installed (scripts/install-deps)";
    const fs::path dir = scratch_dir("reader");
    const fs::path out = dir / "계약서.hwpx";
    contract::write(typed(example()), out);
    const fs::path script = fs::path(KELVO_SOURCE_DIR) / "tests" / "export" / "hwpx_reader.mjs";
    const std::string cmd = "node \"" + script.string() + "\" \"" + reader.string() + "\" \"" + out.string() + "\" >\"" +
                            (dir / "text.md").string() + "\" 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << kelvo::read_file(dir / "text.md");
    const std::string text = kelvo::read_file(dir / "text.md");
    // The script puts its verdict on the first line, and "valid" with its line break is 6
    // characters.
    EXPECT_EQ(text.substr(0, 6), "valid\n") << text;
    // The reader collapses runs of blanks, so the expected lines have single blanks.
    for (const char* line :
         {"근로계약서", "| 김하늘 | 여 | 만 37세 | 1988. 4. 12. | 경기도 수원시 팔달구 효원로 1 |",
          "◦ 계약기간: 2026. 3. 2.부터 2026. 3. 20.까지", "(계좌번호: 농협은행 302-1234-5678-91)",
          "- 일급제(2026. 3. 2.부터 2026. 3. 20.까지): 시간급 12,860원, 1일 8시간, 일급 102,880원",
          "사 용 자: 수원한빛초등학교 학교장 박정우 (직인)", "3. 출·퇴근시간 및 수원한빛초등학교의 제반 근무수칙을 엄수한다.",
          "서약자: 김하늘 (인)", "수원한빛초등학교 학교장 귀하"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // Pieces of the template that must have been filled or cut. Looking for "000" suits this
    // example, whose wage amounts are 12,860 and 102,880; with a wage such as 100,000 won it would
    // be found and fail the test.
    for (const char* gone : {"특수운영직군", "[별지", "00교육장", "000", "임금 내역"})
        EXPECT_EQ(text.find(gone), std::string::npos) << gone;
}

}  // namespace
