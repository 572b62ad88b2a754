// The window's commands: each collects the pages, asks the controller, and shows its outcome.
#include "kelvo/gui/main_window.h"

namespace kelvo::gui::window {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// File dialog filters; on_open() joins the two with ";;", Qt's separator between choices.
const QString FILE_FILTER = u("교육공무직 채용·임금 서식 (*.json)");
const QString ALL_FILES = u("모든 파일 (*.*)");

// True when there is no question or its accepting answer is given.
bool answered_yes(Dialogs& dialogs, QWidget* parent, const std::optional<Question>& q) {
    return !q || dialogs.confirm(parent, qs(q->title), qs(q->text), qs(q->accept));
}

}  // namespace

// The result page is left out because it holds no input. Lookups by key go through the pages in
// this order.
std::vector<FieldPage*> MainWindow::field_pages() const {
    return {pages_.worker, pages_.contract, pages_.substitute, pages_.attendance, pages_.wage};
}

// If two pages had the same key, the earlier page's field would be found.
widgets::VarPtr MainWindow::field(const std::string& key) const {
    for (auto* page : field_pages())
        if (auto var = page->field(key)) return var;
    return nullptr;
}

// Does not mark the pages as saved; a caller that wants this, like the constructor, does it
// afterwards.
void MainWindow::load(const cases::model::CaseData& c) {
    const Json values = page_values(c);
    for (auto* page : field_pages()) page->load(values);
    refresh_result();
}

// Every page writes its members into the same object.
Json MainWindow::page_raw() const {
    Json raw = Json::object();
    for (auto* page : field_pages()) page->collect(raw);
    // Readers can count on an "amounts" object even when no page contributed one.
    if (!raw.contains("amounts")) raw["amounts"] = Json::object();
    // The calendar is a table rather than bound fields, so its rows are fetched separately.
    raw["school_calendar"] = pages_.attendance->calendar_rows();
    return raw;
}

cases::model::CaseData MainWindow::collect() const { return cases::model::CaseData::from_form(page_raw()); }

bool MainWindow::present(const Outcome& o) {
    settle();  // an edit made before the command shows first; the command's message follows
    // The pages are filled before mark_saved is handled, since the saved state is taken from what
    // they then hold.
    if (o.pages) {
        for (auto* page : field_pages()) page->load(*o.pages);
    }
    if (o.mark_saved) mark_pages_saved();
    if (o.fault_field) show_fault(*o.fault_field);
    // The result step describes the pages now on screen; the command's status stays.
    refresh_result();
    if (o.show_report) steps_->setCurrentWidget(pages_.result);
    if (o.status) set_status(*o.status);
    update_title();
    // Boxes come last, when the pages, status and title behind them already show the outcome.
    for (const auto& m : o.messages) show_message(m);
    return o.done;
}

void MainWindow::show_fault(const std::string& key) {
    for (auto* page : field_pages()) {
        auto var = page->field(key);
        if (!var) continue;
        QWidget* w = var->widget();
        // The page must be in front before its field can be scrolled to and focused.
        steps_->setCurrentWidget(page);
        page->canvas()->ensureWidgetVisible(w);
        w->setFocus(Qt::OtherFocusReason);
        // Selected whole, so that typing replaces the faulty value.
        if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
        return;
    }
}

void MainWindow::show_message(const Message& m) {
    switch (m.severity) {
        case Severity::error: dialogs_->error(this, qs(m.title), qs(m.text)); break;
        case Severity::warning: dialogs_->warning(this, qs(m.title), qs(m.text)); break;
        case Severity::ok:
        case Severity::plain: dialogs_->info(this, qs(m.title), qs(m.text)); break;
    }
}

// True means the caller may replace or close the case.
bool MainWindow::may_discard_changes() {
    const auto question = controller_.discard_question(page_raw());
    if (!question) return true;
    switch (dialogs_->ask_save(this, qs(question->title), qs(question->text))) {
        case SaveChoice::save:
            // A file dialog cancelled or a write failed inside on_save() gives false, and the
            // changes are kept.
            return on_save();
        case SaveChoice::discard:
            // Input given up on purpose must not be offered again at the next start.
            recovery_->discard();
            return true;
        case SaveChoice::cancel:
            break;
    }
    return false;
}

void MainWindow::on_new() {
    if (!may_discard_changes()) return;
    present(controller_.new_case(user_settings::employer()));
}

void MainWindow::on_open() {
    if (!may_discard_changes()) return;
    auto chosen = dialogs_->open_file(this, u("불러오기"), FILE_FILTER + ";;" + ALL_FILES);
    if (!chosen) return;
    with_recent([&] { return controller_.open(to_path(*chosen)); });
}

bool MainWindow::on_save() {
    // A case without a file yet needs a name first.
    if (!controller_.path()) return on_save_as();
    const Json raw = page_raw();
    // A copy, so the target stays the same whatever save() does to the controller's own path.
    const auto target = *controller_.path();
    if (!with_recent([&] { return controller_.save(raw, target); })) return false;
    saved_as(raw, target);
    return true;
}

bool MainWindow::on_save_as() {
    // Serves only to propose a file name; the pages are read again once the dialog has closed, and
    // that second reading is written and passed to saved_as().
    const Json raw = page_raw();
    auto chosen = dialogs_->save_file(this, u("저장"), FILE_FILTER, ".json", qs(controller_.proposed_case_file(raw)));
    if (!chosen) return false;
    const Json now = page_raw();
    const auto target = to_path(*chosen);
    if (!with_recent([&] { return controller_.save(now, target); })) return false;
    saved_as(now, target);
    return true;
}

void MainWindow::on_calculate() { present(controller_.calculate(page_raw())); }

void MainWindow::on_autofill_amounts() { present(controller_.autofill(page_raw())); }

void MainWindow::on_show_week_numbers() { present(controller_.week_numbers(page_raw())); }

void MainWindow::on_add_calendar_row() {
    const auto [kind, start, end] = pages_.attendance->calendar_entry();
    const Outcome o = controller_.calendar_row(us(kind), us(start), us(end));
    // The command can be done without giving a row, so both are checked.
    if (!present(o) || !o.calendar_row) return;
    pages_.attendance->add_calendar_row(*o.calendar_row);
    // present() refreshed the result before the row was added, so the new row has to be announced
    // as an edit.
    on_edited();
}

void MainWindow::on_delete_calendar_rows() {
    const int before = pages_.attendance->calendar_table()->rowCount();
    pages_.attendance->delete_selected_rows();
    // With no row selected the count is unchanged and no recalculation is started.
    if (pages_.attendance->calendar_table()->rowCount() != before) on_edited();
}

void MainWindow::on_export_xlsx() {
    // The export has two stages: beginning it can fail and show why before any file is asked for,
    // and writing follows only once a name is chosen.
    const Outcome begun = controller_.begin_workbook(page_raw());
    if (!present(begun)) return;
    auto chosen = dialogs_->save_file(this, u("엑셀로 내보내기"), u("Excel 통합 문서 (*.xlsx)"), ".xlsx",
                                      qs(begun.proposal.value_or(std::string())));
    if (!chosen) return;
    // Remembered only after a successful write; for out/a.xlsx it is the folder out.
    if (present(controller_.write_workbook(to_path(*chosen)))) output_folder_ = to_path(*chosen).parent_path();
}

void MainWindow::on_export_hwpx() {
    const Outcome begun = controller_.begin_hr_pack(page_raw());
    if (!present(begun) || !answered_yes(*dialogs_, this, begun.question)) return;
    auto chosen = dialogs_->choose_folder(this, u("인사서류 HWPX를 저장할 폴더"));
    if (!chosen) return;
    const auto folder = to_path(*chosen);
    const Outcome checked = controller_.check_hr_pack_folder(folder);
    // A second check, possible only now that the folder is known. Either question declined, or
    // either outcome not done, ends the export before anything is written.
    if (!present(checked) || !answered_yes(*dialogs_, this, checked.question)) return;
    if (present(controller_.write_hr_pack(folder))) output_folder_ = folder;
}

}  // namespace kelvo::gui::window
