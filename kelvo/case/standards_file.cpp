/*
 * Turns the wage standard's JSON texts into one Standard and a summary of each file. read and
 * merge feed the files in order to one Merger, which parses each text, walks it through At values
 * that carry the path for messages, and gathers the entries; finish then checks what only the
 * whole set can show, sorts, and moves the result out. Dated amounts, holidays and lunar dates add
 * up across files and may not clash, while the office, the job sets and the fixed allowances of a
 * later file replace earlier ones. A fault leaves as an exception, so a half-filled Merger is
 * dropped with it. describe works from the summaries alone.
 */
#include "kelvo/case/standards_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "kelvo/format.h"
#include "kelvo/paths.h"
#include "kelvo/text.h"

namespace kelvo::cases::standards_file {

namespace {

using Json = nlohmann::json;
using rules::standard::Dated;
using rules::standard::Standard;

// The date of the first revision's amounts: before every real date.
constexpr Date FROM_START = Date{std::chrono::year::min(), std::chrono::January, std::chrono::day{1}};

// An empty `where` leaves the entry out of the message, for faults of the file as a whole such as
// bad encoding or syntax.
[[noreturn]] void fail(const fs::path& file, const std::string& where, const std::string& what) {
    std::string m = "임금 기준 파일 \"" + path_text(file) + "\"";
    if (!where.empty()) m += "의 항목 " + where;
    throw ValidationError(m + ": " + what);
}

// A JSON value with the path that names it in messages ("amounts.meal_allowance").
struct At {
    // References, not copies: the path and the parsed document must outlive this At and the
    // children made from it.
    const fs::path& file;
    const Json& v;
    std::string where;

    // The root has an empty `where`, so its children start without a dot:
    // root["holidays"][2]["date"] is named "holidays[2].date". at() throws nlohmann's own
    // exception for an absent key, without file or entry, so callers test contains first.
    At operator[](const std::string& key) const { return {file, v.at(key), where.empty() ? key : where + "." + key}; }
    At operator[](std::size_t i) const { return {file, v.at(i), where + "[" + std::to_string(i) + "]"}; }
    [[noreturn]] void fail(const std::string& what) const { standards_file::fail(file, where, what); }
    // The replace handler substitutes malformed UTF-8 instead of throwing, so that building a
    // fault message does not raise another fault.
    std::string dump() const { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

    // Refuses unknown keys, so a misspelt optional entry is reported and not silently ignored.
    // Keys that must be present are the caller's to check.
    const Json& object(const std::set<std::string>& allowed) const {
        if (!v.is_object()) fail("{ }로 묶은 항목이어야 합니다");
        for (const auto& [key, _] : v.items())
            if (!allowed.count(key)) fail("알 수 없는 항목 \"" + key + "\"이 있습니다 (철자를 확인하세요)");
        return v;
    }
    const Json& array() const {
        if (!v.is_array()) fail("[ ]로 묶은 목록이어야 합니다");
        return v;
    }
    // The size test comes before the conversion because a number above the range of Won would
    // change value in get. The parser stores non-negative integers as unsigned, so that test sees
    // them, and negative ones are caught after it. A number written 12.0 is a float to the parser
    // and is refused.
    Won amount() const {
        if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<std::uint64_t>() >
                                                                      static_cast<std::uint64_t>(std::numeric_limits<Won>::max())))
            fail("금액은 0 이상의 정수(원)여야 합니다 (" + dump() + ")");
        const Won w = v.get<Won>();
        if (w < 0) fail("금액은 0 이상의 정수(원)여야 합니다 (" + dump() + ")");
        return w;
    }
    // A percentage with at most three decimals, below 100, in thousandths of a percent (0.9 is
    // 900). The number is taken as its shortest text that reads back the same, which is the
    // text the file gives it, so that 0.9 is exactly nine tenths.
    Won thousandths_of_percent() const {
        const std::string bad = "비율은 0 이상 100 미만의 백분율(%)이며 소수점 아래 셋째 자리까지 적습니다 (" + dump() + ")";
        if (!v.is_number()) fail(bad);
        const std::string t = v.dump();
        const std::size_t point = t.find('.');
        const std::string whole = t.substr(0, point);
        const std::string fraction = point == std::string::npos ? std::string() : t.substr(point + 1);
        const auto digits = [](const std::string& x, std::size_t most) {
            return !x.empty() && x.size() <= most && std::all_of(x.begin(), x.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        // Only plain digits pass, which also turns away a minus sign, 100 (three digits) and
        // exponent texts such as 1e-05. For 1.15 the parts are "1" and "15"; the fraction is
        // padded to "150", giving 1000 + 150 = 1150. A whole number has no point and an empty
        // fraction, so 3 gives 3000.
        if (!digits(whole, 2) || (point != std::string::npos && !digits(fraction, 3))) fail(bad);
        return std::stoll(whole) * 1000 + std::stoll((fraction + "000").substr(0, 3));
    }
    // Trimming serves only the test for blank text: the value comes back as written, outer spaces
    // included, whereas line() returns it trimmed.
    std::string name() const {
        if (!v.is_string() || text::trim(v.get<std::string>()).empty()) fail("비어 있지 않은 글자여야 합니다");
        return v.get<std::string>();
    }
    // A name printed in the documents' running text: one line, not blank, no control characters
    // (which a document's XML cannot hold).
    std::string line() const {
        const std::string t = name();
        // U+2028 and U+2029 are separators, not control characters, so the loop below would let
        // them pass; the other breaks get a clearer message here. Both loops look at the untrimmed
        // text, so a trailing line break is refused, not trimmed away.
        for (const char* brk : {"\n", "\r", "\v", "\f", "\u0085", "\u2028", "\u2029"})
            if (t.find(brk) != std::string::npos) fail("줄바꿈 없이 한 줄로 적어야 합니다");
        for (char32_t c : text::decode(t))
            if (u_charType(static_cast<UChar32>(c)) == U_CONTROL_CHAR) fail("제어 문자 없이 적어야 합니다");
        return text::trim(t);
    }
    bool flag() const {
        if (!v.is_boolean()) fail("true 또는 false여야 합니다 (" + dump() + ")");
        return v.get<bool>();
    }
    Date date() const {
        const std::string bad = "날짜는 \"2027-03-01\" 형식의 실제 날짜여야 합니다 (" + dump() + ")";
        if (!v.is_string()) fail(bad);
        const std::string s = v.get<std::string>();
        // The length is tested first, so the fixed positions below exist. The digit test then
        // keeps signs and spaces from std::stoi, which would accept them. A text such as
        // 2027-02-30 has the right shape and is left to ok().
        if (s.size() != 10 || s[4] != '-' || s[7] != '-') fail(bad);
        for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
            if (s[i] < '0' || s[i] > '9') fail(bad);
        const Date d = ymd(std::stoi(s.substr(0, 4)), static_cast<unsigned>(std::stoi(s.substr(5, 2))),
                           static_cast<unsigned>(std::stoi(s.substr(8, 2))));
        if (!d.ok()) fail(bad);
        return d;
    }
    std::set<std::string> names() const {
        std::set<std::string> out;
        // array() stands in the loop condition, so the type is checked before the first index. An
        // empty list is accepted and gives an empty set.
        for (std::size_t i = 0; i < array().size(); ++i)
            if (!out.insert((*this)[i].name()).second) (*this)[i].fail("같은 이름이 두 번 있습니다");
        return out;
    }
};

// Line of a byte offset, counted from 1.
std::size_t line_of(const std::string& bytes, std::size_t offset) {
    // The clamp keeps the end of the count inside the text when a parser reports a position past
    // its last byte. Newlines before the offset are counted: offset 4 in "{\n  x" has one before
    // it, so the line is 2.
    offset = std::min(offset, bytes.size());
    return 1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// nlohmann keeps the last of two equal keys silently; a standard must not.
struct DuplicateKey {
    std::string key;
};

Json parse(const FileText& text) {
    const fs::path& file = text.path;
    const std::string& bytes = text.bytes;
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    // U8_NEXT indexes with int32_t, so the length is held to what that type can express.
    const auto n = static_cast<int32_t>(std::min<std::size_t>(bytes.size(), INT32_MAX));
    for (int32_t i = 0; i < n;) {
        // U8_NEXT moves i past the sequence it reads and gives a negative c when that is
        // malformed. The start is kept so that the message names the line where the bad sequence
        // begins.
        const int32_t at = i;
        UChar32 c;
        U8_NEXT(s, i, n, c);
        if (c < 0)
            fail(file, "", std::to_string(line_of(bytes, static_cast<std::size_t>(at))) +
                               "번째 줄: UTF-8 글자가 아닌 바이트가 있습니다 (UTF-8로 저장하세요)");
    }
    // A stack with one set of keys per open object, so equal keys clash only within the same
    // object: {"a":{"x":1},"b":{"x":2}} passes, while {"x":1,"x":2} throws at the second x. The
    // exception crosses the parser and is turned into a file fault below.
    std::vector<std::set<std::string>> keys;
    const Json::parser_callback_t check = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) keys.emplace_back();
        if (event == Json::parse_event_t::object_end && !keys.empty()) keys.pop_back();
        if (event == Json::parse_event_t::key && !keys.empty() && !keys.back().insert(parsed.get<std::string>()).second)
            throw DuplicateKey{parsed.get<std::string>()};
        return true;
    };
    try {
        // The two flags make syntax errors throw and let the files contain comments.
        return Json::parse(bytes, check, true, true);
    } catch (const DuplicateKey& d) {
        fail(file, "", "항목 \"" + d.key + "\"이 한 곳에 두 번 있습니다");
    } catch (const Json::parse_error& e) {
        // The parser counts bytes from 1 and line_of takes an offset from 0, hence the
        // subtraction, with 0 kept as it is. This handler must stand before the one for
        // Json::exception, its base class.
        fail(file, "", std::to_string(line_of(bytes, e.byte == 0 ? 0 : e.byte - 1)) +
                           "번째 줄: 형식이 잘못되었습니다 (쉼표, 따옴표, 괄호를 확인하세요)");
    } catch (const Json::exception&) {
        fail(file, "", "형식이 잘못되었습니다");
    }
}

// A revision's first day for schools and for offices.
struct From {
    Date school, office;
};

From from_of(const At& a) {
    // A single date serves both sides. The object form needs both keys, so neither side can be
    // left without a date.
    if (a.v.is_string()) {
        const Date d = a.date();
        return {d, d};
    }
    a.object({"school", "office"});
    if (!a.v.contains("school") || !a.v.contains("office")) a.fail("\"school\"과 \"office\"의 시행일이 모두 있어야 합니다");
    return {a["school"].date(), a["office"].date()};
}

struct DatedField {
    const char* key;
    Dated Standard::*member;
    bool one_date;  // applies from the same day for both kinds of institution
    bool percent = false;  // a rate in percent (kept in thousandths), not an amount in won

    const char* noun() const { return percent ? "비율" : "금액"; }
};

// This table drives both amounts and finish: a new row makes its key accepted in "amounts" and
// also required, with a value that applies from the start. Existing sets of files without it would
// then be refused.
const DatedField DATED[] = {
    {"living_wage_hourly", &Standard::living_wage_hourly, false},
    {"base_pay_type1", &Standard::base_pay_type1, false},
    {"base_pay_type2", &Standard::base_pay_type2, false},
    {"meal_allowance", &Standard::meal_allowance, true},
    {"longevity_step", &Standard::longevity_step, false},
    {"longevity_cap_years", &Standard::longevity_cap_years, false},
    {"holiday_bonus_annual", &Standard::holiday_bonus_annual, true},
    // Set by law, not by the wage standard: one date for every institution.
    {"employment_insurance_percent", &Standard::employment_insurance_rate, true, true},
};

// A function, not a namespace-scope set: programs may read a standard from their own static
// initialisers (the benchmarks do), before such a set would be constructed.
const std::set<std::string>& fixed_keys() {
    // Used twice: as the keys that fixed accepts and as the keys that finish requires. A key added
    // here also needs a branch in fixed, because without one it is counted as given but its value
    // is stored nowhere.
    static const std::set<std::string> keys = {
        "risk_allowance",          "risk_allowance_jobs",       "special_duty_allowance",
        "cook_special_duty_job",   "cook_special_duty_percent", "regular_bonus_annual",
        "regular_bonus_months",    "family_allowance_spouse",   "family_allowance_other_dependent",
        "family_allowance_children"};
    return keys;
}

std::string date_text(Date d) { return d == FROM_START ? std::string("처음부터") : iso(d); }

// Where each merged entry came from, for messages about two files.
struct Origin {
    // Copies, because a clash may be found in a later file, when the document that the first At
    // referred to is gone.
    fs::path file;
    std::string where;
};

struct Merger {
    Standard s;
    std::map<std::pair<std::string, Date>, Origin> steps;  // (amount.side, from)
    std::map<Date, Origin> holidays;
    std::map<Date, Origin> lunar;
    // Kept apart from `s`, whose values do not show whether a file set them: 0 is a valid amount
    // and an empty job list is accepted.
    std::set<std::string> fixed_given;
    bool jobs_given = false;
    std::vector<FileSummary> files;

    void add_step(const At& a, const DatedField& f, bool school, Date from, Won value) {
        const std::string key = std::string(f.key) + (school ? ".school" : ".office");
        // emplace leaves an earlier entry in place, so `it` then shows who gave this amount, side
        // and day first. Another entry for them is a fault even when its value is equal; the same
        // entry of the same file met again is passed over without a second step. The sides are
        // separate keys, such as "meal_allowance.school".
        const auto [it, fresh] = steps.emplace(std::make_pair(key, from), Origin{a.file, a.where});
        if (!fresh && !(it->second.file == a.file && it->second.where == a.where))
            a.fail("적용일 " + date_text(from) + "의 " + f.noun() + "이 \"" + path_text(it->second.file) + "\"의 " +
                   it->second.where + "에도 있습니다 (한 적용일에는 한 " + f.noun() + "만 둘 수 있습니다)");
        if (!fresh) return;
        auto& v = school ? (s.*f.member).school : (s.*f.member).office;
        v.push_back({from, value});
    }

    void amounts(const At& root, FileSummary& sum) {
        const At a = root["amounts"];
        std::set<std::string> allowed;
        for (const auto& f : DATED) allowed.insert(f.key);
        a.object(allowed);
        std::optional<From> file_from;
        if (root.v.contains("effective")) file_from = from_of(root["effective"]);
        std::set<Date> dates;
        for (const auto& f : DATED) {
            if (!a.v.contains(f.key)) continue;
            const At e = a[f.key];
            const auto value_of = [&f](const At& v) { return f.percent ? v.thousandths_of_percent() : v.amount(); };
            Won value;
            // The file's date is only the default. With "effective" 2027-03-01 for the file and
            // 2027-01-01 inside one entry, that entry applies from January and the others from
            // March. With neither, the entry belongs to the first revision and applies from
            // FROM_START.
            std::optional<From> from = file_from;
            if (e.v.is_object()) {
                e.object({"amount", "effective"});
                if (!e.v.contains("amount")) e.fail("\"amount\"(" + std::string(f.noun()) + ")가 있어야 합니다");
                value = value_of(e["amount"]);
                if (e.v.contains("effective")) from = from_of(e["effective"]);
            } else {
                value = value_of(e);
            }
            const From at = from.value_or(From{FROM_START, FROM_START});
            // Tested after the defaults are resolved, so a file date that differs between schools
            // and offices also fails here, unless this entry carries a single date of its own.
            if (f.one_date && at.school != at.office)
                e.fail("이 " + std::string(f.noun()) + "은 학교와 교육행정기관에 같은 날부터 적용됩니다: 시행일을 하나의 날짜로 적으세요");
            add_step(e, f, true, at.school, value);
            add_step(e, f, false, at.office, value);
            // The member pointer identifies the insurance row. Its two dates were just found
            // equal, so the school date stands for both.
            if (f.member == &Standard::employment_insurance_rate) sum.insurance_rates.push_back({at.school, value});
            dates.insert(at.school);
            dates.insert(at.office);
        }
        // The set has dropped repeated days and sorted the rest, so the start, if present, is
        // listed first.
        for (Date d : dates) sum.from_dates.push_back(date_text(d));
    }

    void jobs(const At& root) {
        const At j = root["jobs"];
        j.object({"type1", "type2"});
        if (!j.v.contains("type1") || !j.v.contains("type2")) j.fail("\"type1\"과 \"type2\" 목록이 모두 있어야 합니다");
        // Both lists are built and compared before either is stored, and a later file replaces the
        // two together. names() has already proved each element a string, so the get calls below
        // cannot meet another type.
        auto t1 = j["type1"].names();
        auto t2 = j["type2"].names();
        for (std::size_t i = 0; i < j["type2"].v.size(); ++i)
            if (t1.count(j["type2"][i].v.get<std::string>()))
                j["type2"][i].fail("직종 \"" + j["type2"][i].v.get<std::string>() + "\"이 type1과 type2에 모두 있습니다");
        s.type1_jobs = std::move(t1);
        s.type2_jobs = std::move(t2);
        jobs_given = true;
    }

    void fixed(const At& root) {
        const At a = root["allowances"];
        a.object(fixed_keys());
        for (const auto& [key, _] : a.v.items()) {
            const At e = a[key];
            if (key == "risk_allowance") s.risk_allowance = e.amount();
            if (key == "risk_allowance_jobs") s.risk_allowance_jobs = e.names();
            if (key == "cook_special_duty_job") s.cook_special_duty_job = e.name();
            // Read as a whole number through amount(), so a decimal is refused here, unlike in the
            // insurance rate.
            if (key == "cook_special_duty_percent") s.cook_special_duty_percent = e.amount();
            if (key == "regular_bonus_annual") s.regular_bonus_annual = e.amount();
            if (key == "family_allowance_spouse") s.family_allowance_spouse = e.amount();
            if (key == "family_allowance_other_dependent") s.family_allowance_other_dependent = e.amount();
            if (key == "special_duty_allowance") {
                if (!e.v.is_object()) e.fail("{ }로 묶은 항목이어야 합니다");  // any job name is a key
                // A later file's table replaces the earlier one whole: a job it leaves out no
                // longer has this allowance. The bonus months below are cleared for the same
                // reason.
                s.special_duty_allowance.clear();
                for (const auto& [job, amount] : e.v.items()) {
                    if (text::trim(job).empty()) e.fail("직종 이름이 비어 있습니다");
                    s.special_duty_allowance[job] = e[job].amount();
                }
            }
            if (key == "regular_bonus_months") {
                s.regular_bonus_months.clear();
                if (e.array().empty()) e.fail("지급월이 하나 이상 있어야 합니다");
                for (std::size_t i = 0; i < e.v.size(); ++i) {
                    const Won m = e[i].amount();
                    if (m < 1 || m > 12) e[i].fail("월은 1부터 12까지입니다 (" + e[i].dump() + ")");
                    // The months keep the order in which the file lists them; only repeats are
                    // refused.
                    if (std::count(s.regular_bonus_months.begin(), s.regular_bonus_months.end(), m))
                        e[i].fail("같은 월이 두 번 있습니다");
                    s.regular_bonus_months.push_back(static_cast<unsigned>(m));
                }
            }
            if (key == "family_allowance_children") {
                if (e.array().size() != 3) e.fail("첫째, 둘째, 셋째 이후 자녀의 금액 세 개가 있어야 합니다");
                for (std::size_t i = 0; i < 3; ++i) s.family_allowance_child[i] = e[i].amount();
            }
            fixed_given.insert(key);
        }
    }

    void holiday_rows(const At& root, FileSummary& sum) {
        const At list = root["holidays"];
        for (std::size_t i = 0; i < list.array().size(); ++i) {
            const At h = list[i];
            h.object({"date", "name", "substitute", "vacation_paid", "lunar_break"});
            if (!h.v.contains("date") || !h.v.contains("name")) h.fail("\"date\"(날짜)와 \"name\"(이름)이 있어야 합니다");
            // The three flags are optional, and one that is absent keeps the default of
            // PublicHoliday.
            rules::holidays::PublicHoliday row{h["date"].date(), h["name"].name()};
            if (h.v.contains("substitute")) row.substitute = h["substitute"].flag();
            if (h.v.contains("vacation_paid")) row.vacation_paid = h["vacation_paid"].flag();
            if (h.v.contains("lunar_break")) row.lunar_break = h["lunar_break"].flag();
            // Holidays are only added, never replaced: a day already given, by this file or an
            // earlier one, is a fault, so a later file cannot correct a row.
            const auto [it, fresh] = holidays.emplace(row.day, Origin{h.file, h.where});
            if (!fresh)
                h.fail("공휴일 " + iso(row.day) + "이 \"" + path_text(it->second.file) + "\"의 " + it->second.where +
                       "에도 있습니다 (한 날짜는 한 번만 적습니다)");
            sum.holiday_years.insert(year_of(row.day));
            s.holidays.push_back(std::move(row));
        }
    }

    void lunar_dates(const At& root) {
        const At list = root["lunar_holidays"];
        for (std::size_t i = 0; i < list.array().size(); ++i) {
            const Date d = list[i].date();
            // One lunar date is allowed per month of a year: after 2027-02-06, 2027-02-07 is
            // refused. An exact repeat is caught as well, so the emplace below always inserts.
            for (const auto& [other, origin] : lunar)
                if (other.year() == d.year() && other.month() == d.month())
                    list[i].fail("같은 달의 명절 날짜가 \"" + path_text(origin.file) + "\"의 " + origin.where + "에도 있습니다 (" +
                                 iso(other) + ")");
            lunar.emplace(d, Origin{list.file, list[i].where});
            s.lunar_holidays.push_back(d);
        }
    }

    void file(const FileText& text) {
        const Json doc = parse(text);
        // root refers to `doc` and to the path in `text`, so it is used only within this call;
        // what must last is copied into `s`, the origins and the summary.
        const At root{text.path, doc, ""};
        root.object({"title", "education_office", "effective", "amounts", "jobs", "allowances", "holidays", "lunar_holidays"});
        FileSummary sum{text.path, text.user};
        if (doc.contains("title")) sum.title = root["title"].name();
        // The last file that names an office decides the one in the standard, while each summary
        // keeps its own.
        if (doc.contains("education_office")) s.education_office = sum.education_office = root["education_office"].line();
        if (doc.contains("effective") && !doc.contains("amounts"))
            root["effective"].fail("시행일은 금액(\"amounts\")과 함께 적습니다");
        if (doc.contains("amounts")) amounts(root, sum);
        if (doc.contains("jobs")) jobs(root);
        if (doc.contains("allowances")) fixed(root);
        if (doc.contains("holidays")) holiday_rows(root, sum);
        if (doc.contains("lunar_holidays")) lunar_dates(root);
        files.push_back(std::move(sum));
    }

    // Names all files merged so far, because an absent entry cannot be blamed on one of them.
    [[noreturn]] void missing(const std::string& what) const {
        std::vector<std::string> names;
        for (const auto& f : files) {
            // Appended, not "\"" + text: g++ 12 for Windows warns of an overlap that cannot happen.
            std::string& name = names.emplace_back(1, '"');
            name += path_text(f.path);
            name += '"';
        }
        throw ValidationError("임금 기준에 필요한 항목이 없습니다: " + what + " (읽은 파일: " +
                              (names.empty() ? std::string("없음") : text::join(names, ", ")) + ")");
    }

    Loaded finish() {
        for (const auto& f : DATED)
            for (bool school : {true, false}) {
                auto& v = school ? (s.*f.member).school : (s.*f.member).office;
                // Files may give their steps in any order. FROM_START sorts before real dates, so
                // after sorting it must be in front; that ensures a value for days before the
                // first dated revision. Amounts given only from 2027-01-01 are therefore reported
                // as missing. add_step admits no two steps with one date, so the order has no
                // ties.
                std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.from < b.from; });
                if (v.empty() || v.front().from != FROM_START)
                    missing(std::string("amounts.") + f.key + " (시행일 없이 처음부터 적용되는 " + f.noun() + ")");
            }
        if (s.education_office.empty()) missing("education_office");
        if (!jobs_given) missing("jobs");
        for (const auto& key : fixed_keys())
            if (!fixed_given.count(key)) missing("allowances." + key);
        std::sort(s.holidays.begin(), s.holidays.end(), [](const auto& a, const auto& b) { return a.day < b.day; });
        // Left until all files are merged, since a lunar date and its holiday row may come from
        // different files, in either order.
        for (const auto& entry : lunar) {
            const Date d = entry.first;  // named, not bound: clang 14 captures no structured binding
            const auto h = std::find_if(s.holidays.begin(), s.holidays.end(), [&](const auto& r) { return r.day == d; });
            if (h == s.holidays.end() || !h->lunar_break)
                fail(entry.second.file, entry.second.where,
                     "명절 날짜 " + iso(d) + "은 공휴일 목록에 \"lunar_break\": true인 날로 있어야 합니다");
        }
        std::sort(s.lunar_holidays.begin(), s.lunar_holidays.end());
        // Moves the contents out, so a Merger can be finished only once.
        return {std::move(s), std::move(files)};
    }
};

}  // namespace

FileText load(const fs::path& file, bool user) {
    // Binary mode keeps the bytes as stored, without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(file, "", "파일이 없거나 열 수 없습니다");
    FileText out{file, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), user};
    if (in.bad()) fail(file, "", "파일을 읽을 수 없습니다");
    return out;
}

Loaded read(const std::vector<fs::path>& files, std::size_t first_user) {
    Merger m;
    // Each text lives only until its merge is done. With first_user equal to the number of files
    // none is marked as the user's, and an empty list simply reaches finish, which reports the
    // first missing amount.
    for (std::size_t i = 0; i < files.size(); ++i) m.file(load(files[i], i >= first_user));
    return m.finish();
}

Loaded merge(const std::vector<FileText>& files) {
    Merger m;
    for (const auto& f : files) m.file(f);
    return m.finish();
}

namespace {

// "처음부터 0.9%, 2027-01-01부터 1.15%": the rates of every file, by date.
std::string insurance_rates_text(const std::vector<FileSummary>& files) {
    std::vector<Dated::Step> steps;
    for (const auto& f : files) steps.insert(steps.end(), f.insurance_rates.begin(), f.insurance_rates.end());
    std::sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.from < b.from; });
    std::vector<std::string> parts;
    for (const auto& step : steps)
        parts.push_back((step.from == FROM_START ? std::string("처음부터") : iso(step.from) + "부터") + " " +
                        format::short_number(static_cast<double>(step.value) / 1000) + "%");
    return parts.empty() ? std::string("없음") : text::join(parts, ", ");
}

}  // namespace

std::string describe(const std::vector<FileSummary>& files) {
    std::string out, office;
    std::set<int> holiday_years;
    for (const auto& f : files) {
        holiday_years.insert(f.holiday_years.begin(), f.holiday_years.end());
        out += path_text(f.path) + (f.user ? " (사용자 폴더)" : " (기본 제공)");
        std::vector<std::string> parts;
        if (!f.from_dates.empty()) parts.push_back("금액 " + text::join(f.from_dates, ", ") + " 적용");
        if (!f.holiday_years.empty()) {
            std::vector<std::string> years;
            for (int y : f.holiday_years) years.push_back(std::to_string(y));
            parts.push_back("공휴일 " + text::join(years, ", ") + "년");
        }
        if (!f.education_office.empty()) parts.push_back("교육청 " + f.education_office);
        if (!parts.empty()) out += ": " + text::join(parts, "; ");
        out += "\n";
        // The last office named wins, matching how Merger::file overwrites it, so the listing
        // shows the office in the merged standard.
        if (!f.education_office.empty()) office = f.education_office;
    }
    out += "교육청: " + (office.empty() ? std::string("없음") : office) + "\n";
    std::vector<std::string> years;
    for (int y : holiday_years) years.push_back(std::to_string(y));
    out += "공휴일 자료: " + (years.empty() ? std::string("없음") : text::join(years, ", ") + "년");
    return out + "\n고용보험료율: " + insurance_rates_text(files);
}

}  // namespace kelvo::cases::standards_file
