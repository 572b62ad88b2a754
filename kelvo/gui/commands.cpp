// The case commands of the window: load and collect, new, open, save, calculate,
// auto-fill and the week-number lookup.
#include <QTableWidgetItem>

#include "kelvo/gui/main_window.h"
#include "kelvo/case/report.h"
#include "kelvo/case/calc.h"
#include "kelvo/export/errors.h"
#include "kelvo/export/hr_pack.h"
#include "kelvo/export/workbook.h"
#include "kelvo/format.h"
#include "kelvo/rules/monthly.h"

namespace kelvo::gui::window {

namespace {

using cases::model::Json;

// The literals here are UTF-8 bytes, so they are decoded explicitly and do not depend on the
// system's own code page.
QString u(const char* s) { return QString::fromUtf8(s); }

// The wage page's amount fields are keyed by this prefix and the allowance name.
constexpr std::string_view AMOUNT_KEY = "amount_";

// Opening offers this filter and the next one joined by ";;", the separator Qt uses between
// filters; saving offers this one alone.
const QString FILE_FILTER = QString::fromUtf8("교육공무직 채용·임금 서식 (*.json)");
const QString ALL_FILES = QString::fromUtf8("모든 파일 (*.*)");

QString file_name(const std::filesystem::path& p) { return from_path(p.filename()); }

// Strings are taken without JSON quotes and null gives empty text. Other values use their JSON
// spelling, so 12 becomes "12".
QString text_of(const Json& v) {
    if (v.is_string()) return qs(v.get<std::string>());
    if (v.is_null()) return {};
    return qs(v.dump());
}

}  // namespace

// The order matters: _collect_or_explain searches the forms in this order and stops at the first
// field that matches. The result tab is not among them.
std::vector<widgets::Form*> MainWindow::_all_forms() const {
    return {tab_worker, tab_contract, tab_substitute, tab_attendance, tab_wage};
}

// Sets each field, also those the case lacks, so nothing from the previously loaded case stays on
// the pages.
void MainWindow::_load_into_widgets(const cases::model::CaseData& c) {
    const Json fields = c.to_dict();
    for (auto* form : _all_forms())
        for (const auto& [key, var] : form->vars) {
            // Amounts come from the case's own amounts in the second loop, not from a member of
            // this name.
            if (key.rfind("amount_", 0) == 0) continue;
            auto it = fields.find(key);
            const Json value = it == fields.end() ? Json() : *it;
            // Only a real boolean can tick a box; a missing or differently typed value clears it.
            if (var->is_bool())
                var->set_checked(value.is_boolean() && value.get<bool>());
            else
                var->set_text(text_of(value));
        }
    // An allowance the case does not hold shows 0 and not an empty field.
    for (const auto& [name, var] : _amount_vars) {
        auto it = c.amounts.find(name);
        var->set_text(QString::number(it == c.amounts.end() ? 0 : it->second));
    }
    // Rows are appended below, so without this reset a second load would add to the rows already
    // in the table.
    calendar_tree->setRowCount(0);
    for (const auto& row : c.school_calendar) {
        if (!row.is_object()) continue;
        const int r = calendar_tree->rowCount();
        calendar_tree->insertRow(r);
        int col = 0;
        for (const char* key : {"kind", "start", "end"}) {
            auto it = row.find(key);
            auto* item = new QTableWidgetItem(it == row.end() ? QString() : text_of(*it));
            item->setTextAlignment(Qt::AlignCenter);
            // The table takes ownership of the item, so it is not deleted here.
            calendar_tree->setItem(r, col++, item);
        }
    }
}

// Returns the texts as typed, without trimming or converting them. The same shape serves two
// purposes: from_form reads it as input, and _pages_changed compares it with the saved pages.
Json MainWindow::_raw_from_widgets() const {
    Json raw = Json::object();
    for (auto* form : _all_forms())
        for (const auto& [key, var] : form->vars) {
            if (key.rfind("amount_", 0) == 0) continue;
            raw[key] = var->is_bool() ? Json(var->checked()) : Json(us(var->text()));
        }
    Json amounts = Json::object();
    for (auto name : rules::monthly::ALLOWANCE_NAMES) {
        auto it = _amount_vars.find(std::string(name));
        // An allowance without a field on the wage page is left out, not written as empty text.
        if (it != _amount_vars.end()) amounts[std::string(name)] = us(it->second->text());
    }
    raw["amounts"] = amounts;
    Json rows = Json::array();
    for (int r = 0; r < calendar_tree->rowCount(); ++r) {
        auto cell = [&](int c) {
            auto* item = calendar_tree->item(r, c);
            // A cell that was never filled has no item, and Qt returns null for it; it is read as
            // empty text.
            return item ? us(item->text()) : std::string();
        };
        rows.push_back(Json{{"kind", cell(0)}, {"start", cell(1)}, {"end", cell(2)}});
    }
    raw["school_calendar"] = rows;
    return raw;
}

// A value that does not convert throws ValidationError to the caller. _collect_safely catches it,
// while _collect_or_explain does its own conversion so that it can look for the field.
cases::model::CaseData MainWindow::_collect_from_widgets() const { return cases::model::CaseData::from_form(_raw_from_widgets()); }

// Converts all the pages first and looks for a culprit only on failure. It shows the error itself,
// so callers simply return when they get nothing back. If no single field reproduces the message,
// the box shows it as it stands and the focus does not move.
std::optional<cases::model::CaseData> MainWindow::_collect_or_explain(const QString& title) {
    const Json raw = _raw_from_widgets();
    std::string message;
    try {
        return cases::model::CaseData::from_form(raw);
    } catch (const ValidationError& e) {
        message = e.what();
    }
    // The input at fault is the one whose value, converted on its own, fails the same way:
    // the case model stays the only judge of what a value must be.
    auto fails_alone = [&](const Json& single) {
        try {
            cases::model::CaseData::from_form(single);
            return false;
        } catch (const ValidationError& e) {
            // The texts must be equal, because a lone value can also fail for a reason that has
            // nothing to do with the error being explained.
            return message == e.what();
        }
    };
    widgets::Form* page = nullptr;
    widgets::VarPtr field;
    std::string field_key;
    for (auto* form : _all_forms()) {
        for (const auto& [key, var] : form->vars) {
            Json single = Json::object();
            // An amount has to be tried in the nested shape from_form expects, under its allowance
            // name without the prefix. One missing from the raw values is tried as empty text.
            if (key.rfind(AMOUNT_KEY, 0) == 0) {
                const std::string name = key.substr(AMOUNT_KEY.size());
                single["amounts"] = Json{{name, raw["amounts"].value(name, "")}};
            } else {
                // The raw values were built from these same forms, so the key is present, as
                // reading a const JSON object by key requires.
                single[key] = raw[key];
            }
            if (fails_alone(single)) {
                page = form;
                field = var;
                field_key = key;
                break;
            }
        }
        // The break above leaves only the inner loop. Without this one the next form would be
        // searched too, and a later match would replace the first.
        if (field) break;
    }
    QString text = qs(message);
    if (field) {
        // Name the field as the screen does, not by its member name in the case file.
        if (text.startsWith(qs(field_key) + ": ")) text = text.mid(qs(field_key).size() + 2);
        // For the key start, the message "start: bad" is cut to "bad" above and gets the field's
        // label here. A message that already begins with the label keeps it once.
        if (!text.startsWith(field->label + ": ")) text = field->label + ": " + text;
        QWidget* w = field->widget();
        // The page is brought to the front before scrolling and focusing, so both act on a page
        // the user can see. All of it happens before the error box opens, so the field is already
        // in view behind it.
        nb->setCurrentWidget(page);
        page->canvas()->ensureWidgetVisible(w);
        w->setFocus(Qt::OtherFocusReason);
        // Only line edits have their text selected, so that typing replaces the wrong value; other
        // widgets just take the focus.
        if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
    }
    dialogs_->error(this, title, text);
    return std::nullopt;
}

// Gives the whole held case when one value fails, and shows nothing. It suits uses such as a
// proposed file name, where an error box would be in the way.
cases::model::CaseData MainWindow::_collect_safely() const {
    try {
        return _collect_from_widgets();
    } catch (const ValidationError&) {
        return case_;
    }
}

void MainWindow::on_autofill_amounts() {
    const QString title = u("자동 채움 실패");
    auto collected = _collect_or_explain(title);
    if (!collected) return;
    cases::model::CaseData c = std::move(*collected);
    cases::model::Amounts suggestion;
    try {
        // May throw for a case it cannot work out; then neither the held case nor the amount
        // fields have changed.
        suggestion = c.suggested_amounts();
    } catch (const ValidationError& e) {
        dialogs_->error(this, title, qs(e.what()));
        return;
    }
    c.amounts = suggestion;
    case_ = c;
    // Only the amount fields are rewritten, including those typed by hand. The pages are not
    // marked as saved, so leaving them can still bring up the save question.
    for (const auto& [name, var] : _amount_vars) {
        auto it = suggestion.find(name);
        var->set_text(QString::number(it == suggestion.end() ? 0 : it->second));
    }
    set_status(qs(rules::tables::pay_grade_label(c.selected_pay_grade())) +
               u(" · 직종·근속·가족·기준 월에 따라 월 기준액을 채웠습니다."));
}

void MainWindow::on_new() {
    // Comes before any change, so cancelling leaves the case, the path and the pages as they were.
    if (!_may_discard_changes()) return;
    case_ = cases::model::CaseData();
    path.reset();
    _load_into_widgets(case_);
    // Must follow the load: _pages_changed compares the widgets with the saved pages, and a mark
    // set for the earlier contents would make an untouched new case look edited.
    _mark_pages_saved();
    _show({});
    set_status(u("새 서식을 시작했습니다."));
    set_title_file(std::nullopt);
}

void MainWindow::on_open() {
    if (!_may_discard_changes()) return;
    auto chosen = dialogs_->open_file(this, u("불러오기"), FILE_FILTER + ";;" + ALL_FILES);
    if (!chosen) return;
    const auto p = to_path(*chosen);
    // Read into a local, so a file that cannot be loaded leaves the open case and its pages alone.
    cases::model::CaseData loaded;
    try {
        loaded = cases::model::CaseData::load(p);
    } catch (const std::exception& e) {
        // The reader's message says what is wrong; the box also says which file.
        dialogs_->error(this, u("열기 실패"), from_path(p) + u(": ") + qs(e.what()));
        return;
    }
    case_ = loaded;
    path = p;
    _load_into_widgets(case_);
    _mark_pages_saved();
    _show({});
    set_status(u("불러왔습니다: ") + file_name(p));
    set_title_file(p);
}

// The return value tells _may_discard_changes whether the input really reached a file; false also
// covers a cancelled file dialog.
bool MainWindow::on_save() {
    if (!path) return on_save_as();
    return _save_to(*path);
}

bool MainWindow::on_save_as() {
    // Needed only for the proposed name, so bad input does not stop the dialog from opening.
    // _save_to does the real check once a target is chosen.
    const cases::model::CaseData c = _collect_safely();
    const QString proposed = (c.name.empty() ? u("대체근로자") : qs(c.name)) + ".json";
    auto chosen = dialogs_->save_file(this, u("저장"), FILE_FILTER, ".json", proposed);
    if (!chosen) return false;
    return _save_to(to_path(*chosen));
}

bool MainWindow::_save_to(const std::filesystem::path& target) {
    const QString title = u("저장 실패");
    auto collected = _collect_or_explain(title);
    if (!collected) return false;
    const cases::model::CaseData& c = *collected;
    try {
        // The case, path and saved mark change only after this succeeds, so a failed write leaves
        // the pages counted as unsaved.
        c.save(target);
    } catch (const std::exception& e) {
        dialogs_->error(this, title, qs(e.what()));
        return false;
    }
    case_ = c;
    path = target;
    _mark_pages_saved();
    set_status(u("저장했습니다: ") + file_name(target));
    set_title_file(target);
    return true;
}

bool MainWindow::_pages_changed() const { return _raw_from_widgets() != saved_pages_; }

// True means the caller may replace the pages. Unchanged pages pass without a question.
bool MainWindow::_may_discard_changes() {
    if (!_pages_changed()) return true;
    const QString message =
        path ? file_name(*path) + u("의 변경 내용을 저장할까요?\n저장하지 않으면 변경 내용이 사라집니다.")
             : u("입력한 내용을 저장할까요?\n저장하지 않으면 입력한 내용이 사라집니다.");
    switch (dialogs_->ask_save(this, u("변경 내용 저장"), message)) {
        case SaveChoice::save:
            // Choosing to save permits the discard only if the save worked. Invalid input, a
            // failed write or a cancelled file dialog returns false and keeps the pages.
            return on_save();
        case SaveChoice::discard:
            return true;
        case SaveChoice::cancel:
            break;
    }
    return false;
}

void MainWindow::on_calculate() {
    auto collected = _collect_or_explain(u("입력 오류"));
    if (!collected) return;
    // The converted input is held before calculating, so it stays held even when the calculation
    // throws.
    case_ = std::move(*collected);
    calc::CaseResult result;
    try {
        result = calc::run(case_);
    } catch (const std::exception& e) {
        dialogs_->error(this, u("산정 실패"), qs(e.what()));
        return;
    }
    // The report is shown for a result with problems too, since it is where they are listed; only
    // the status line below depends on the outcome.
    _show(qs(cases::report::render_result(case_, result)));
    nb->setCurrentWidget(tab_result);
    if (!result.ok())
        set_status(u("확인 필요 ") + QString::number(result.problems.size()) + u("건 — 산정 결과 탭을 보세요."));
    else
        set_status(u("산정 완료 — 지급액 합계 ") + qs(format::won(result.total())) + u("원"));
}

void MainWindow::on_show_week_numbers() {
    const QString title = u("주차 번호 확인");
    auto collected = _collect_or_explain(title);
    if (!collected) return;
    const cases::model::CaseData& c = *collected;
    calc::CaseResult result;
    try {
        // Works on the collected case alone: the held case and the result page are not changed by
        // a lookup.
        result = calc::run(c);
    } catch (const std::exception& e) {
        dialogs_->error(this, title, qs(e.what()));
        return;
    }
    if (!result.ok()) {
        QStringList lines;
        for (const auto& p : result.problems) lines << qs(p);
        dialogs_->error(this, title, lines.join('\n'));
        return;
    }
    // Covers both a result without a daily part and one whose daily part has no weeks; the first
    // test protects the second from an empty value.
    if (!result.daily || result.daily->weeks.empty()) {
        dialogs_->info(this, title, qs(std::string(cases::report::NO_WEEKS_TEXT)));
        return;
    }
    dialogs_->info(this, u("일급제 주차 번호"), qs(cases::report::week_numbers_text(result)));
}

void MainWindow::_add_calendar_row() {
    const QString kind = calendar_kind->value().trimmed();
    const QString start_text = calendar_start->text().trimmed();
    QString end_text = calendar_end->text().trimmed();
    // An empty end makes a one-day entry: the start text is parsed twice and both cells show the
    // same day.
    if (end_text.isEmpty()) end_text = start_text;
    std::optional<Date> s, e;
    try {
        s = cases::model::parse_date(us(start_text));
        e = cases::model::parse_date(us(end_text));
        if (!s || !e) throw ValidationError("시작일을 입력하세요");
        // Equal dates are accepted; only an end before the start is refused. On an error the
        // fields keep their text for correction.
        if (*e < *s) throw ValidationError("종료일이 시작일보다 빠릅니다");
    } catch (const ValidationError& err) {
        dialogs_->error(this, u("학교 일정 입력 오류"), qs(err.what()));
        return;
    }
    const int r = calendar_tree->rowCount();
    calendar_tree->insertRow(r);
    // The cells get the parsed dates written by iso, not the typed text, so rows added here share
    // one date format.
    const QString cells[] = {kind, qs(iso(*s)), qs(iso(*e))};
    for (int c = 0; c < 3; ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setTextAlignment(Qt::AlignCenter);
        calendar_tree->setItem(r, c, item);
    }
    calendar_start->clear();
    calendar_end->clear();
}

void MainWindow::_delete_calendar_rows() {
    // Qt lists selected cells, not rows, so a fully selected row arrives three times; the set
    // keeps it once and sorts the numbers.
    std::set<int> rows;
    for (auto* item : calendar_tree->selectedItems()) rows.insert(item->row());
    // Removes from the bottom up because each removal shifts the rows below it. With rows 1 and 3
    // selected, removing 1 first would turn row 3 into row 2, and the wrong row would go next.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) calendar_tree->removeRow(*it);
}

void MainWindow::set_title_file(const std::optional<std::filesystem::path>& p) {
    setWindowTitle(p ? APP_TITLE() + u(" — ") + file_name(*p) : APP_TITLE());
}

// Errors have already been shown when nothing is returned. A result with problems is still
// returned, so the export commands test result.ok() themselves.
std::optional<std::pair<cases::model::CaseData, calc::CaseResult>> MainWindow::_collect_and_run(const QString& failure_title) {
    auto collected = _collect_or_explain(u("입력 오류"));
    if (!collected) return std::nullopt;
    try {
        // Calculated before the case is moved into the pair on the next line.
        auto result = calc::run(*collected);
        return std::make_pair(std::move(*collected), std::move(result));
    } catch (const std::exception& e) {
        dialogs_->error(this, failure_title, qs(e.what()));
        return std::nullopt;
    }
}

void MainWindow::on_export_xlsx() {
    auto collected = _collect_and_run(u("내보내기 실패"));
    if (!collected) return;
    // These names refer into collected, which therefore has to stay alive and unmoved until the
    // export is finished.
    const auto& [c, result] = *collected;
    if (!result.ok()) {
        case_ = c;
        _show(qs(cases::report::render_result(c, result)));
        nb->setCurrentWidget(tab_result);
        dialogs_->warning(this, u("확인 필요"), u("입력에 확인할 점이 있어 내보내지 않았습니다.\n산정 결과 탭을 보세요."));
        return;
    }
    const QString proposed = (c.name.empty() ? u("대체근로자") : qs(c.name)) + u("_인건비산정.xlsx");
    auto chosen = dialogs_->save_file(this, u("엑셀로 내보내기"), u("Excel 통합 문서 (*.xlsx)"), ".xlsx", proposed);
    if (!chosen) return;
    std::filesystem::path written;
    try {
        // Checked before anything is written. A refusal arrives as an exception and is shown like
        // a failed write.
        exports::refuse_case_file(path, {to_path(*chosen)});
        written = exports::workbook::write(c, result, to_path(*chosen));
    } catch (const std::exception& e) {
        dialogs_->error(this, u("내보내기 실패"), qs(e.what()));
        return;
    }
    // Held only after the file is written; a cancelled dialog or a failed export leaves the
    // earlier case in place.
    case_ = c;
    set_status(u("내보냈습니다: ") + file_name(written));
    dialogs_->info(this, u("완료"), u("저장했습니다.\n\n") + from_path(written));
}

// Returns true without asking when none of the pack's names exist in the folder; otherwise the
// names found are listed and the user's answer decides.
bool MainWindow::_may_replace_pack(const cases::model::CaseData& c, const std::filesystem::path& folder) {
    QStringList existing;
    for (const auto& name : exports::hr_pack::pack_file_names(c)) {
        std::error_code ec;  // an unreadable folder shows up when the pack is written
        // The link itself is examined and not its target, so a broken link still counts as a file
        // in the way.
        if (std::filesystem::exists(std::filesystem::symlink_status(folder / to_path(qs(name)), ec))) existing << qs(name);
    }
    if (existing.isEmpty()) return true;
    return dialogs_->confirm(this, u("덮어쓰기 확인"),
                             u("선택한 폴더에 같은 이름의 인사서류가 있습니다.\n\n") + existing.join('\n') +
                                 u("\n\n덮어쓰면 이 파일의 지금 내용(직접 고친 내용 포함)이 사라집니다. 덮어쓸까요?"),
                             u("덮어쓰기"));
}

void MainWindow::on_export_hwpx() {
    auto collected = _collect_and_run(u("HWPX 내보내기 실패"));
    if (!collected) return;
    const auto& [c, result] = *collected;
    if (!result.ok()) {
        _show(qs(cases::report::render_result(c, result)));
        nb->setCurrentWidget(tab_result);
        dialogs_->warning(this, u("확인 필요"), u("입력 내용을 먼저 확인하세요."));
        return;
    }
    auto folder = dialogs_->choose_folder(this, u("인사서류 HWPX를 저장할 폴더"));
    if (!folder) return;
    std::vector<std::filesystem::path> written;
    try {
        // The case file check comes before the overwrite question, so the user is not asked about
        // a folder that will be refused anyway.
        exports::refuse_case_file(path, exports::hr_pack::pack_paths(c, to_path(*folder)));
        // Declining ends the command quietly: nothing has been written and the held case is
        // unchanged.
        if (!_may_replace_pack(c, to_path(*folder))) return;
        written = exports::hr_pack::write_pack(c, to_path(*folder));
    } catch (const std::exception& e) {
        dialogs_->error(this, u("HWPX 내보내기 실패"), qs(e.what()));
        return;
    }
    case_ = c;
    set_status(u("인사서류 ") + QString::number(written.size()) + u("개를 내보냈습니다"));
    QStringList names;
    for (const auto& p : written) names << file_name(p);
    dialogs_->info(this, u("완료"), u("저장했습니다.\n\n") + names.join('\n'));
}

}  // namespace kelvo::gui::window
