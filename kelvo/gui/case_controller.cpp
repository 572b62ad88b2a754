/*
 * Turns the raw page values into a case, runs the calculation and packs what came of it into an
 * Outcome. Input goes through collect or collect_or_held, then compute interprets and calculates
 * it, and the Outcome carries the texts, page values and messages back. The held case, its path
 * and the saved pages persist between commands, and open and save replace them only once the file
 * operation has succeeded. Exports pass their computed case through pending_, so a begin step has
 * to succeed before its write step does anything. The live result is cached against the pages it
 * was computed from.
 */
#include "kelvo/gui/case_controller.h"

#include <system_error>

#include "kelvo/case/report.h"
#include "kelvo/case/standard_in_use.h"
#include "kelvo/case/contract_checks.h"
#include "kelvo/export/errors.h"
#include "kelvo/export/hr_pack.h"
#include "kelvo/export/workbook.h"
#include "kelvo/format.h"
#include "kelvo/gui/page_fields.h"
#include "kelvo/paths.h"
#include "kelvo/rules/monthly.h"
#include "kelvo/version.h"

namespace kelvo::gui {

namespace {

using cases::model::CaseData;

constexpr const char* INPUT_ERROR = "입력 오류";
constexpr const char* DEFAULT_NAME = "대체근로자";

std::string file_name(const std::filesystem::path& p) { return path_text(p.filename()); }

// Strings come back without JSON quotes and null becomes empty text; other values use their JSON
// spelling, so the number 12 reads "12" and true reads "true".
std::string text_of(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return {};
    return v.dump();
}

// Searching backwards from position 0 can match only at the very start, so the rest of the string
// is not scanned.
bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

Outcome failure(const std::string& title, const std::string& text) {
    Outcome o;
    o.messages.push_back({Severity::error, title, text});
    return o;
}

// The case read once, then calculated when it has no input problems.
CaseController::Computed compute(CaseData raw) {
    // Interpretation has to come before the move in the next statement, which hands the raw case
    // over to the result.
    cases::Interpretation read = cases::interpret(raw);
    CaseController::Computed out{std::move(raw), std::move(read.typed), {}};
    // The calculation runs only on a typed case. Otherwise the result stays default-built apart
    // from the problems copied in below, which is how callers get both kinds of failure through
    // the same result object.
    if (out.typed) out.result = calc::run(*out.typed, {.day_judgements = true});  // the result step's calendar
    else out.result.problems = std::move(read.problems);
    return out;
}

// The typed case decides the form: without one, only the list of problems can be rendered. A typed
// case whose calculation found problems still goes through render_result.
std::string report_of(const CaseController::Computed& c) {
    return c.typed ? cases::report::render_result(*c.typed, c.result) : cases::report::render_problems(c.result.problems);
}

// The report of a case with problems, shown instead of a document, with a warning box.
Outcome refused(const CaseController::Computed& c, const std::string& text) {
    // The flag done keeps its default of false, so the caller does not go on to the next export
    // step.
    Outcome o;
    o.report = report_of(c);
    o.show_report = true;
    o.messages.push_back({Severity::warning, "확인 필요", text});
    return o;
}

// The allowance amounts as the wage page shows them, every allowance in its order.
Json amount_texts(const cases::model::Amounts& amounts) {
    Json out = Json::object();
    for (auto name : rules::monthly::ALLOWANCE_NAMES) {
        // An allowance the case does not hold is written as "0", not left out, so loading these
        // texts also overwrites an amount left on the page by an earlier case.
        auto it = amounts.find(std::string(name));
        out[std::string(name)] = std::to_string(it == amounts.end() ? 0 : it->second);
    }
    return out;
}

// What the document of a computed result names in its heading.
LiveResult::Heading heading_of(const CaseController::Computed& c) {
    LiveResult::Heading h{.name = c.raw.name, .job = c.raw.job_type, .period = c.raw.start + " ~ " + c.raw.end};
    // Segments are joined with ", " in result order, each as its wage system followed by its first
    // and last day. The separator is added only once there is text, so a single segment has none.
    for (const auto& s : c.result.segments)
        h.wage_system += (h.wage_system.empty() ? "" : ", ") + std::string(rules::wage_system::text(s.system)) + " " +
                         iso(s.start) + " ~ " + iso(s.end);
    h.total = format::won(c.result.total()) + "원";
    for (const auto& f : cases::standard_in_use::in_use()) h.standards.push_back(path_text(f.path.filename()));
    return h;
}

}  // namespace

std::string window_title(const std::optional<std::filesystem::path>& file, bool changed) {
    std::string title = "로아빈  v" + std::string(APP_VERSION);
    // The mark stands directly before the file name: a changed a.json ends in "— *a.json". An
    // unchanged new case shows the program and version alone.
    const std::string mark = changed ? "*" : "";
    if (file) title += " — " + mark + file_name(*file);
    else if (changed) title += " — *새 사례";
    return title;
}

// A key that is absent or holds something other than a string is left out, not set to empty, so
// new_case leaves its own value in place for that field.
Json employer_fields(const Json& raw) {
    Json out = Json::object();
    for (const char* key : EMPLOYER_KEYS)
        if (auto it = raw.find(key); it != raw.end() && it->is_string()) out[key] = *it;
    return out;
}

// Walks the declared fields instead of the case's own members, so each field gets a value even
// when the case lacks it. Loading the result therefore also clears what a previous case left
// behind.
Json page_values(const CaseData& c) {
    const Json dict = c.to_dict();
    Json out = Json::object();
    for (const auto& f : fields::all_fields()) {
        const std::string& key = f.row->key;
        // Amount fields are not single members here; they travel together under "amounts", filled
        // after the loop.
        if (starts_with(key, std::string(fields::AMOUNT_PREFIX))) continue;
        auto it = dict.find(key);
        const Json value = it == dict.end() ? Json() : *it;
        // A check box needs a real boolean: a missing member, null or any other type becomes
        // false. The other kinds become text, with a missing member read as null and so as empty
        // text.
        out[key] = f.row->kind == fields::RowKind::check ? Json(value.is_boolean() && value.get<bool>())
                                                          : Json(text_of(value));
    }
    out["amounts"] = amount_texts(c.amounts);
    Json rows = Json::array();
    for (const auto& row : c.school_calendar) {
        // Calendar entries that are not objects have no cells to show and are dropped; an object
        // lacking one of the three keys keeps its row with an empty cell.
        if (!row.is_object()) continue;
        Json cells = Json::object();
        for (const char* key : {"kind", "start", "end"}) {
            auto it = row.find(key);
            cells[key] = it == row.end() ? std::string() : text_of(*it);
        }
        rows.push_back(std::move(cells));
    }
    out["school_calendar"] = std::move(rows);
    return out;
}

CaseController::CaseController() = default;

// Converts all the pages at once and searches for the field at fault only after that has failed.
// The first field in declared order that reproduces the message wins. When none does, for example
// because the error depends on two fields together, the message is returned unchanged and
// fault_field stays unset. The held case is not touched.
std::pair<std::optional<CaseData>, Outcome> CaseController::collect(const Json& raw, const std::string& title) const {
    std::string message;
    try {
        return {CaseData::from_form(raw), Outcome{.done = true}};
    } catch (const ValidationError& e) {
        message = e.what();
    }
    // The input at fault is the one whose value, converted on its own, fails the same way:
    // the case model stays the only judge of what a value must be.
    auto fails_alone = [&](const Json& single) {
        // A single value may well fail for another reason, such as a different check coming first,
        // so failing is not enough: the text must equal that of the full conversion.
        try {
            CaseData::from_form(single);
            return false;
        } catch (const ValidationError& e) {
            return message == e.what();
        }
    };
    const fields::Row* fault = nullptr;
    for (const auto& f : fields::all_fields()) {
        const std::string& key = f.row->key;
        Json single = Json::object();
        // An amount field has to be wrapped as from_form expects it, under "amounts" by its
        // allowance name. The key loses its prefix for this, and an allowance without an entry is
        // tried as empty text.
        if (starts_with(key, std::string(fields::AMOUNT_PREFIX))) {
            const std::string name = key.substr(fields::AMOUNT_PREFIX.size());
            auto amounts = raw.find("amounts");
            single["amounts"] = Json{{name, amounts != raw.end() && amounts->is_object() ? amounts->value(name, "")
                                                                                          : std::string()}};
        } else {
            auto it = raw.find(key);
            single[key] = it == raw.end() ? Json() : *it;
        }
        if (fails_alone(single)) {
            fault = f.row;
            break;
        }
    }
    Outcome o;
    if (fault) {
        // Name the field as the screen does, not by its member name in the case file.
        if (starts_with(message, fault->key + ": ")) message = message.substr(fault->key.size() + 2);
        // With the key start and the message "start: bad", the step above cuts seven characters
        // and leaves "bad", and this one puts the field's label in front. A message that already
        // begins with the label is not given it twice.
        if (!starts_with(message, fault->label + ": ")) message = fault->label + ": " + message;
        o.fault_field = fault->key;
    }
    o.messages.push_back({Severity::error, title, message});
    return {std::nullopt, std::move(o)};
}

// Meant for callers that need some case but must not raise an error. The fallback is the whole
// held case, not a mix of it with the values that did convert.
CaseData CaseController::collect_or_held(const Json& raw) const {
    try {
        return CaseData::from_form(raw);
    } catch (const ValidationError&) {
        return case_;
    }
}

std::optional<Question> CaseController::discard_question(const Json& raw) const {
    // Compares the page texts themselves, so even an edit that would convert to the same case
    // counts as a change.
    if (raw == saved_pages_) return std::nullopt;
    return Question{"변경 내용 저장",
                    path_ ? file_name(*path_) + "의 변경 내용을 저장할까요?\n저장하지 않으면 변경 내용이 사라집니다."
                          : "입력한 내용을 저장할까요?\n저장하지 않으면 입력한 내용이 사라집니다.",
                    "저장"};
}

// The case and path are reset before the pages are built, so nothing of the previous case except
// the employer fields passed in can reach the new one.
Outcome CaseController::new_case(const Json& employer) {
    case_ = CaseData();
    path_.reset();
    Json pages = page_values(case_);
    const Json school = employer_fields(employer);
    for (const auto& [key, value] : school.items()) pages[key] = value;
    // The employer fields must be in the held case as well as on the pages. Because the held case
    // was emptied above, a failed conversion falls back to an empty case and not to the previous
    // one.
    case_ = collect_or_held(pages);
    // An empty report is a value and clears the result page, whereas leaving the member unset
    // would keep the old text.
    return {.done = true, .pages = std::move(pages), .mark_saved = true, .report = std::string(),
            .status = Status{"새 서식을 시작했습니다.", Severity::plain}};
}

Outcome CaseController::open_recent(const std::filesystem::path& file) {
    std::error_code ec;
    // The entry leaves the list only when the lookup worked and found nothing. If the lookup
    // itself failed, as on an unreachable drive, the entry stays and open reports what went wrong.
    if (!std::filesystem::exists(file, ec) && !ec) {
        recent_.remove(file);
        Outcome o;
        o.messages.push_back({Severity::warning, "최근 파일 없음", missing_recent_message(file)});
        return o;
    }
    return open(file);
}

Outcome CaseController::restore(const recovery::Entry& entry) {
    path_ = entry.case_path;
    // Emptying the held case first keeps the earlier case from being the fallback when the
    // recovered pages do not convert. The pages are shown as recovered either way.
    case_ = CaseData();
    case_ = collect_or_held(entry.pages);
    saved_pages_ = Json();  // recovered input is unsaved until it is saved
    return {.done = true, .pages = entry.pages, .report = std::string(),
            .status = Status{"복구했습니다: " + recovery::describe(entry) + " — 확인 후 저장하세요.", Severity::ok}};
}

Outcome CaseController::open(const std::filesystem::path& file) {
    // Loading into a local leaves the held case, path and recent list as they were when reading
    // fails.
    CaseData loaded;
    try {
        loaded = CaseData::load(file);
    } catch (const std::exception& e) {
        // The reader's message says what is wrong; the box also says which file.
        return failure("열기 실패", path_text(file) + ": " + e.what());
    }
    case_ = std::move(loaded);
    path_ = file;
    recent_.add(file);
    // The saved pages are not set here. mark_saved leaves that to the window, which calls back
    // once the values are on the pages.
    return {.done = true, .pages = page_values(case_), .mark_saved = true, .report = std::string(),
            .status = Status{"불러왔습니다: " + file_name(file), Severity::ok}};
}

// Uses the held case's name when the pages do not convert, so a file name can be offered even
// then. The input is checked for real in save.
std::string CaseController::proposed_case_file(const Json& raw) const {
    const CaseData c = collect_or_held(raw);
    return (c.name.empty() ? std::string(DEFAULT_NAME) : c.name) + ".json";
}

Outcome CaseController::save(const Json& raw, const std::filesystem::path& target) {
    const std::string title = "저장 실패";
    auto [collected, explained] = collect(raw, title);
    if (!collected) return explained;
    try {
        // Writing comes before any state changes, so after a failed save the pages still count as
        // unsaved and the path still names the earlier file.
        collected->save(target);
    } catch (const std::exception& e) {
        return failure(title, e.what());
    }
    case_ = std::move(*collected);
    path_ = target;
    // The baseline is the raw pages just written, not values derived from the case, so has_changes
    // is false until a page value differs.
    saved_pages_ = raw;
    recent_.add(target);
    return {.done = true, .status = Status{"저장했습니다: " + file_name(target), Severity::ok}};
}

Outcome CaseController::calculate(const Json& raw) {
    auto [collected, explained] = collect(raw, INPUT_ERROR);
    if (!collected) return explained;
    // Copied, not moved, because the collected case is still needed below. The input is held even
    // if the calculation then fails.
    case_ = *collected;
    Computed computed;
    try {
        computed = compute(std::move(*collected));
    } catch (const std::exception& e) {
        return failure("산정 실패", e.what());
    }
    const calc::CaseResult& result = computed.result;
    // A result with problems also counts as done: its report is shown and only the status line
    // differs.
    Outcome o{.done = true, .report = report_of(computed), .show_report = true};
    if (!result.ok())
        o.status = Status{"확인 필요 " + std::to_string(result.problems.size()) + "건 — 산정 결과 탭을 보세요.",
                          Severity::warning};
    else
        o.status = Status{"산정 완료 — 지급액 합계 " + format::won(result.total()) + "원", Severity::ok};
    return o;
}

Outcome CaseController::autofill(const Json& raw) {
    const std::string title = "자동 채움 실패";
    auto [collected, explained] = collect(raw, title);
    if (!collected) return explained;
    CaseData c = std::move(*collected);
    try {
        // Replaces the whole set of amounts, including any typed by hand. If it throws, the held
        // case keeps its old amounts.
        c.amounts = c.suggested_amounts();
    } catch (const ValidationError& e) {
        return failure(title, e.what());
    }
    case_ = c;
    // Only the amounts are sent back, so the other fields keep exactly what the user typed. The
    // pages are not marked as saved.
    return {.done = true, .pages = Json{{"amounts", amount_texts(c.amounts)}},
            .status = Status{rules::tables::pay_grade_label(c.selected_pay_grade()) +
                                 " · 직종·근속·가족·기준 월에 따라 월 기준액을 채웠습니다.",
                             Severity::ok}};
}

Outcome CaseController::week_numbers(const Json& raw) {
    const std::string title = "주차 번호 확인";
    auto [collected, explained] = collect(raw, title);
    if (!collected) return explained;
    calc::CaseResult result;
    try {
        // Only the result is kept; a lookup changes neither the held case nor the report.
        result = compute(std::move(*collected)).result;
    } catch (const std::exception& e) {
        return failure(title, e.what());
    }
    if (!result.ok()) {
        std::string lines;
        for (const auto& p : result.problems) lines += (lines.empty() ? "" : "\n") + p;
        return failure(title, lines);
    }
    Outcome o{.done = true};
    if (!result.daily || result.daily->weeks.empty())
        o.messages.push_back({Severity::plain, title, std::string(cases::report::NO_WEEKS_TEXT)});
    else
        o.messages.push_back({Severity::plain, "일급제 주차 번호", cases::report::week_numbers_text(result)});
    return o;
}

Outcome CaseController::calendar_row(const std::string& kind, const std::string& start, const std::string& end) const {
    std::optional<Date> s, e;
    try {
        s = cases::model::parse_date(start);
        // An empty end means a one-day entry, so the start text is parsed for both.
        e = cases::model::parse_date(end.empty() ? start : end);
        if (!s || !e) throw ValidationError("시작일을 입력하세요");
        // Only an earlier end is refused, so equal dates pass. The row is returned with both dates
        // rewritten by iso, whatever spelling was typed.
        if (*e < *s) throw ValidationError("종료일이 시작일보다 빠릅니다");
    } catch (const ValidationError& err) {
        return failure("학교 일정 입력 오류", err.what());
    }
    return {.done = true, .calendar_row = std::array<std::string, 3>{kind, iso(*s), iso(*e)}};
}

std::pair<std::optional<CaseController::Computed>, Outcome> CaseController::collect_and_run(
    const Json& raw, const std::string& failure_title) const {
    auto [collected, explained] = collect(raw, INPUT_ERROR);
    if (!collected) return {std::nullopt, std::move(explained)};
    try {
        // A result with problems is returned as a success, so each caller has to test result.ok()
        // before it exports.
        return {compute(std::move(*collected)), Outcome{.done = true}};
    } catch (const std::exception& e) {
        return {std::nullopt, failure(failure_title, e.what())};
    }
}

// Failures become part of the returned result and not message boxes, since this runs on refresh.
// Input that does not convert and a calculation that throws both end as unconverted, but only the
// first can name a field.
LiveResult CaseController::compute_live(const Json& raw) const {
    LiveResult v;
    auto [collected, explained] = collect(raw, INPUT_ERROR);
    if (!collected) {
        v.state = LiveResult::State::unconverted;
        v.headline = explained.messages.empty() ? std::string() : explained.messages.front().text;
        v.fault_field = explained.fault_field;
        return v;
    }
    Computed computed;
    try {
        computed = compute(std::move(*collected));
        v.report = report_of(computed);
    } catch (const std::exception& e) {
        v.state = LiveResult::State::unconverted;
        v.headline = std::string("산정 실패: ") + e.what();
        return v;
    }
    if (!computed.result.ok()) {
        // The state is not assigned on this path and keeps the value LiveResult starts with;
        // status_of takes its count from the problems copied here.
        v.problems = computed.result.problems;
        v.headline = cases::report::render_problems(v.problems);
        return v;
    }
    v.state = LiveResult::State::computed;
    v.headline = "산정 완료 — 지급액 합계 " + format::won(computed.result.total()) + "원";
    v.summary = make_summary(computed.result);
    v.calendars = make_calendars(*computed.typed, computed.result);
    v.heading = heading_of(computed);
    return v;
}

Status CaseController::status_of(const LiveResult& live) {
    switch (live.state) {
        case LiveResult::State::computed: return {live.headline, Severity::ok};
        case LiveResult::State::problems:
            return {"확인 필요 " + std::to_string(live.problems.size()) + "건 — 산정 결과 탭을 보세요.", Severity::warning};
        case LiveResult::State::unconverted: break;
    }
    return {live.headline, Severity::error};
}

Outcome CaseController::refresh(const Json& raw) {
    // Page values are an object, so null can only mean that nothing has been computed yet. Results
    // that failed are cached too, and the same pages are not tried again.
    if (live_pages_.is_null() || raw != live_pages_) {
        live_ = compute_live(raw);
        live_pages_ = raw;
    }
    Outcome o{.done = true, .live = live_};
    // Without an edit the status stays unset, which leaves a command's own message on the status
    // line. The flag is cleared below, so one edit sets the status once.
    if (edited_) o.status = status_of(live_);
    edited_ = false;
    return o;
}

// Goes through the cached refresh, so the document shows what the result step shows. The returned
// outcome carries the live result even when the document is refused, with done turned to false.
Outcome CaseController::begin_result_document(const Json& raw, const std::string& title) {
    Outcome o = refresh(raw);
    switch (o.live->state) {
        case LiveResult::State::computed: break;
        case LiveResult::State::problems: {
            std::string text = "입력에 확인할 점이 있어 만들지 않았습니다.\n";
            for (const auto& p : o.live->problems) text += "\n· " + p;
            o.messages.push_back({Severity::warning, title, text});
            o.done = false;
            break;
        }
        case LiveResult::State::unconverted:
            o.messages.push_back({Severity::error, title, o.live->headline});
            o.done = false;
            break;
    }
    return o;
}

std::string CaseController::proposed_result_document(const LiveResult& live) {
    return (live.heading.name.empty() ? std::string(DEFAULT_NAME) : live.heading.name) + "_산정결과.pdf";
}

Outcome CaseController::begin_workbook(const Json& raw) {
    // Drops what an abandoned export left behind, so a failure below cannot leave an older case
    // ready to be written.
    pending_.reset();
    auto [collected, explained] = collect_and_run(raw, "내보내기 실패");
    if (!collected) return explained;
    const CaseData& c = collected->raw;
    if (!collected->result.ok()) {
        case_ = c;
        return refused(*collected, "입력에 확인할 점이 있어 내보내지 않았습니다.\n산정 결과 탭을 보세요.");
    }
    Outcome o{.done = true, .proposal = (c.name.empty() ? std::string(DEFAULT_NAME) : c.name) + "_인건비산정.xlsx"};
    // Has to follow the proposal, because c refers into the object moved from here.
    pending_ = std::move(collected);
    return o;
}

Outcome CaseController::write_workbook(const std::filesystem::path& target) {
    // Without a successful begin step nothing happens, and the outcome is empty with done false.
    if (!pending_) return {};
    const Computed computed = std::move(*pending_);
    // Emptied before writing, so a failed write also ends this export and has to start again from
    // begin_workbook.
    pending_.reset();
    std::filesystem::path written;
    try {
        // Runs before the write and inside the try, so a refusal becomes the failure message and
        // the target stays untouched.
        exports::refuse_case_file(path_, {target});
        written = exports::workbook::write(*computed.typed, computed.result, target);
    } catch (const std::exception& e) {
        return failure("내보내기 실패", e.what());
    }
    case_ = computed.raw;
    return {.done = true, .status = Status{"내보냈습니다: " + file_name(written), Severity::ok},
            .messages = {{Severity::ok, "완료", "저장했습니다.\n\n" + path_text(written)}}};
}

Outcome CaseController::begin_hr_pack(const Json& raw) {
    pending_.reset();
    auto [collected, explained] = collect_and_run(raw, "HWPX 내보내기 실패");
    if (!collected) return explained;
    if (!collected->result.ok()) return refused(*collected, "입력 내용을 먼저 확인하세요.");
    Outcome o{.done = true};
    // Only what concerns the contract about to be signed; the other notices are the report's.
    const auto checks = cases::contract_checks::warnings(*collected->typed);
    if (!checks.empty()) {
        std::string text = "근로계약서에 확인할 점이 있습니다.\n";
        for (const auto& w : checks) text += "\n· " + w;
        o.question = Question{"내보내기 확인", text + "\n\n이대로 내보낼까요?", "내보내기"};
    }
    // Kept even when a question is asked. If the user declines, the case waits here until the next
    // begin step clears it.
    pending_ = std::move(collected);
    return o;
}

// Leaves the pending case in place on success, because write_hr_pack needs it. This is also where
// the case file is protected from the pack's names, so it has to run before the write.
Outcome CaseController::check_hr_pack_folder(const std::filesystem::path& folder) {
    if (!pending_) return {};
    const CaseData& c = pending_->raw;
    std::string existing;
    try {
        exports::refuse_case_file(path_, exports::hr_pack::pack_paths(c, folder));
        for (const auto& name : exports::hr_pack::pack_file_names(c)) {
            std::error_code ec;  // an unreadable folder shows up when the pack is written
            // Looks at the entry itself without following links, so a link whose target is gone
            // still counts as an existing file. With an error code the call does not throw, and an
            // unknown status counts as absent.
            if (std::filesystem::exists(std::filesystem::symlink_status(folder / utf8_path(name), ec)))
                existing += (existing.empty() ? "" : "\n") + name;
        }
    } catch (const std::exception& e) {
        pending_.reset();
        return failure("HWPX 내보내기 실패", e.what());
    }
    Outcome o{.done = true};
    if (!existing.empty())
        o.question = Question{"덮어쓰기 확인",
                              "선택한 폴더에 같은 이름의 인사서류가 있습니다.\n\n" + existing +
                                  "\n\n덮어쓰면 이 파일의 지금 내용(직접 고친 내용 포함)이 사라집니다. 덮어쓸까요?",
                              "덮어쓰기"};
    return o;
}

// Writes the case calculated in begin_hr_pack, not the current pages. That case becomes the held
// one only after the pack is written.
Outcome CaseController::write_hr_pack(const std::filesystem::path& folder) {
    if (!pending_) return {};
    const Computed computed = std::move(*pending_);
    pending_.reset();
    std::vector<std::filesystem::path> written;
    try {
        written = exports::hr_pack::write_pack(*computed.typed, folder);
    } catch (const std::exception& e) {
        return failure("HWPX 내보내기 실패", e.what());
    }
    case_ = computed.raw;
    std::string names;
    for (const auto& p : written) names += "\n" + file_name(p);
    return {.done = true, .status = Status{"인사서류 " + std::to_string(written.size()) + "개를 내보냈습니다", Severity::ok},
            .messages = {{Severity::ok, "완료", "저장했습니다.\n" + names}}};
}

}  // namespace kelvo::gui
