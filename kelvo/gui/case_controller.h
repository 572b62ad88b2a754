// The window's commands without the window: collect the pages' values, calculate, open and
// save the case file, and write the documents. Each command returns an Outcome that says
// what the window shows; nothing here shows anything, asks anything or knows a widget.
// Where a command needs the user's choice (a file, a folder, a question), it comes in two
// steps: the first returns what to offer, the window asks, the second takes the answer.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kelvo/case/calc.h"
#include "kelvo/case/model.h"
#include "kelvo/case/typed_case.h"
#include "kelvo/gui/recent_files.h"
#include "kelvo/gui/recovery.h"
#include "kelvo/gui/result_view.h"

namespace kelvo::gui {

using cases::model::Json;

// How a status line or a message box reads: plain, done, needs a look, failed.
enum class Severity { plain, ok, warning, error };

struct Status {
    std::string text;
    Severity severity = Severity::plain;
    bool operator==(const Status&) const = default;
};

// A message box (ok and plain ones are information boxes).
struct Message {
    Severity severity;
    std::string title;
    std::string text;
    bool operator==(const Message&) const = default;
};

// A question with an accepting answer and "취소".
struct Question {
    std::string title;
    std::string text;
    std::string accept;
    bool operator==(const Question&) const = default;
};

// What the window does after a command, in this order: put `pages` on the pages (only the
// members it holds), show and focus the field at fault, show the report (and its page),
// set the status, show the message boxes.
struct Outcome {
    bool done = false;               // the command did what was asked (or may go on to its next step)
    std::optional<Json> pages;       // page values: member to text (true/false for a check box),
                                     // `amounts` as allowance to text, `school_calendar` as rows
    bool mark_saved = false;         // the pages, once loaded, are what the case file holds
    std::optional<std::string> fault_field;  // the key of the field at fault
    std::optional<std::string> report;       // the result page's new text
    bool show_report = false;                // make the result page current
    std::optional<Status> status;
    std::vector<Message> messages;
    std::optional<std::string> proposal;       // the file name to offer in the save dialog
    std::optional<Question> question;          // ask before the next step
    std::optional<std::array<std::string, 3>> calendar_row;  // kind, start, end of a new row
    std::optional<LiveResult> live;            // the result step's new content
};

// The title of the window: program and version, then the open file's name ("새 사례" for a
// changed new case), marked "*" while the input differs from what was opened or saved.
std::string window_title(const std::optional<std::filesystem::path>& file, bool changed = false);
// The school's own fields a new case starts with: those of the last case saved.
inline constexpr std::array<const char*, 4> EMPLOYER_KEYS{"employer_kind", "employer_org", "employer_name", "workplace"};
// The employer fields of page values.
Json employer_fields(const Json& raw);
// The page values of a case, as `Outcome::pages` holds them.
Json page_values(const cases::model::CaseData& c);

class CaseController {
public:
    CaseController();

    const cases::model::CaseData& held() const { return case_; }
    const std::optional<std::filesystem::path>& path() const { return path_; }
    std::string title() const { return window_title(path_); }
    // The title for the pages `raw`, with the unsaved mark when they differ from the saved ones.
    std::string title(const Json& raw) const { return window_title(path_, has_changes(raw)); }
    bool has_changes(const Json& raw) const { return raw != saved_pages_; }
    // The cases last opened or saved; open and save put theirs first.
    RecentFiles& recent() { return recent_; }
    const RecentFiles& recent() const { return recent_; }

    // ---- the pages; `raw` is their values, as `page_values` gives them
    // The case made from the pages, or an outcome naming the field at fault under `title`.
    std::pair<std::optional<cases::model::CaseData>, Outcome> collect(const Json& raw, const std::string& title) const;
    // The case from the pages, or the held one when a value does not convert.
    cases::model::CaseData collect_or_held(const Json& raw) const;
    void mark_saved(Json raw) { saved_pages_ = std::move(raw); }
    // The question to ask before pages that differ from the saved ones are discarded.
    std::optional<Question> discard_question(const Json& raw) const;

    // ---- commands
    // A new case, its employer fields filled from `employer` (as `employer_fields` gives them).
    Outcome new_case(const Json& employer = Json::object());
    Outcome open(const std::filesystem::path& file);
    // Opens a file of the recent list; a file no longer there leaves the list with a message.
    Outcome open_recent(const std::filesystem::path& file);
    // Puts recovered pages on the window as unsaved input of the case file they belonged to.
    Outcome restore(const recovery::Entry& entry);
    std::string proposed_case_file(const Json& raw) const;
    Outcome save(const Json& raw, const std::filesystem::path& target);
    Outcome calculate(const Json& raw);
    Outcome autofill(const Json& raw);
    Outcome week_numbers(const Json& raw);
    // A school-calendar row from the entry fields: checked dates, the end defaulting to the start.
    Outcome calendar_row(const std::string& kind, const std::string& start, const std::string& end) const;

    // ---- the live result
    // An edit was made on the pages: the next refresh also sets the status line.
    void edited() { edited_ = true; }
    // The result step for the pages `raw` (recalculated only when they differ from the last
    // refresh's). The status is set only after an edit, to what calculating would show;
    // after a command the command's own message stays.
    Outcome refresh(const Json& raw);
    // The result step of the last refresh.
    const LiveResult& live() const { return live_; }
    // The result as a document (PDF, print): refreshes, and refuses with a box under `title`
    // naming the field or the problems when the pages do not compute.
    Outcome begin_result_document(const Json& raw, const std::string& title);
    // The file name offered for the result's PDF: "{name}_산정결과.pdf".
    static std::string proposed_result_document(const LiveResult& live);
    // The status line that calculating gives for a result step.
    static Status status_of(const LiveResult& live);

    // ---- documents: the first step calculates and proposes, the second writes
    Outcome begin_workbook(const Json& raw);
    Outcome write_workbook(const std::filesystem::path& target);
    // `question` is set when the contract has something to look at before it is signed.
    Outcome begin_hr_pack(const Json& raw);
    // Checks the folder; `question` is set when documents of the pack are already there.
    Outcome check_hr_pack_folder(const std::filesystem::path& folder);
    Outcome write_hr_pack(const std::filesystem::path& folder);

    // A case read once and calculated: without `typed`, the result holds its input problems.
    struct Computed {
        cases::model::CaseData raw;
        std::optional<cases::Case> typed;
        calc::CaseResult result;
    };

private:
    // Collects under "입력 오류" and calculates; a calculation failure under `failure_title`.
    std::pair<std::optional<Computed>, Outcome> collect_and_run(const Json& raw, const std::string& failure_title) const;

    cases::model::CaseData case_;
    std::optional<std::filesystem::path> path_;
    Json saved_pages_;
    RecentFiles recent_;
    // The case and result between the two steps of an export.
    std::optional<Computed> pending_;
    LiveResult compute_live(const Json& raw) const;
    Json live_pages_;  // the pages `live_` describes (null before the first refresh)
    LiveResult live_;
    bool edited_ = false;
};

}  // namespace kelvo::gui
