// The window among the user's other programs: files given or dropped from outside, the recent
// list, autosave and recovery, the help and the program's own information.
#include "kelvo/gui/main_window.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "kelvo/case/standard_in_use.h"
#include "kelvo/case/standards_folders.h"
#include "kelvo/paths.h"
#include "kelvo/version.h"

namespace kelvo::gui::window {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The case file a drag carries: one local .json file.
std::optional<QString> dropped_case(const QMimeData* data) {
    // Exactly one URL is accepted: a window holds one case, so a drag of two files counts as no
    // case at all.
    if (!data || !data->hasUrls() || data->urls().size() != 1) return std::nullopt;
    const QUrl url = data->urls().front();
    // The extension is compared without regard to case, so CASE.JSON passes too. Only the name is
    // looked at here; the content is read when the case is opened.
    if (!url.isLocalFile() || !url.toLocalFile().endsWith(".json", Qt::CaseInsensitive)) return std::nullopt;
    return url.toLocalFile();
}

}  // namespace

// Sets up dropping, the recovery store and the autosave timer. The store comes before the timer
// because autosave_tick() uses recovery_ on each timeout without testing it. The store takes its
// time from the function given here and shares locks_ with this window.
void MainWindow::build_desktop() {
    setAcceptDrops(true);
    recovery_ = std::make_unique<recovery::Store>(recovery::default_folder(), [] { return std::chrono::system_clock::now(); },
                                                  locks_);
    locks_.remove_orphans(recovery::default_folder());
    autosave_timer_ = new QTimer(this);
    autosave_timer_->setInterval(AUTOSAVE_CHECK_MS);
    QObject::connect(autosave_timer_, &QTimer::timeout, this, [this] { autosave_tick(); });
    autosave_timer_->start();
}

void MainWindow::update_title() { setWindowTitle(qs(controller_.title(page_raw()))); }

// Runs a command that may change the recent list. The list is read from the user settings first,
// so entries stored meanwhile by another window are not overwritten by this window's older copy.
// It is written back whatever the outcome, and the result is what present() makes of that outcome.
bool MainWindow::with_recent(const std::function<Outcome()>& command) {
    controller_.recent() = RecentFiles(user_settings::recent());
    const Outcome o = command();
    user_settings::set_recent(controller_.recent().entries());
    return present(o);
}

// Relies on new_case() handing over pages, which start from the employer last stored by
// saved_as(). The pages are loaded before they are marked as saved; the other way round, the fresh
// values would count as the user's changes. The result and the title come last because both read
// the pages.
void MainWindow::start_new_case() {
    const Outcome o = controller_.new_case(user_settings::employer());
    for (auto* page : field_pages()) page->load(*o.pages);
    mark_pages_saved();
    refresh_result();
    update_title();
}

// Once the case is in its own file, the recovery copy is dropped. The employer in `raw` becomes
// the start of the next new case, and the folder is what on_open_output_folder() shows.
void MainWindow::saved_as(const Json& raw, const std::filesystem::path& file) {
    recovery_->discard();
    user_settings::set_employer(raw);
    output_folder_ = file.parent_path();
}

// The question about unsaved changes comes before with_recent(), so refusing leaves the open case
// and the stored list as they were.
void MainWindow::open_path(const QString& file) {
    if (!may_discard_changes()) return;
    with_recent([&] { return controller_.open(to_path(file)); });
}

void MainWindow::on_open_recent(const std::filesystem::path& file) {
    if (!may_discard_changes()) return;
    with_recent([&] { return controller_.open_recent(file); });
}

// Both copies have to be emptied: fill_recent_menu() reloads the list from the user settings, so
// clearing only the controller's copy would bring the entries back.
void MainWindow::on_clear_recent() {
    controller_.recent().clear();
    user_settings::set_recent({});
    fill_recent_menu();
}

void MainWindow::on_open_output_folder() {
    if (!output_folder_) {
        dialogs_->info(this, u("저장한 폴더 열기"), u("이 창에서 아직 저장하거나 내보낸 파일이 없습니다."));
        return;
    }
    dialogs_->show_folder(from_path(*output_folder_));
}

void MainWindow::on_help() {
    const auto guide = guide_file();
    if (!std::filesystem::exists(guide)) {
        dialogs_->error(this, u("사용 설명서"), qs("사용 설명서 파일이 없습니다: " + path_text(guide)));
        return;
    }
    // One help window is reused while it is open. It deletes itself on closing, so help_ must read
    // as null afterwards for this test to build a new one.
    if (!help_) {
        help_ = new HelpWindow(guide, font_family_, this);
        help_->setAttribute(Qt::WA_DeleteOnClose);
        help_->setWindowIcon(windowIcon());
    }
    help_->show();
    help_->raise();
    help_->activateWindow();
}

void MainWindow::on_show_standards() {
    std::string text = cases::standards_file::describe(cases::standard_in_use::in_use());
    const auto user = cases::standards_folders::user_dir();
    if (!user.empty())
        text += "\n\n새 임금 기준 파일(.json)은 이 폴더에 넣고 프로그램을 다시 시작하세요:\n" + path_text(user);
    dialogs_->info(this, u("지급 기준 파일"), qs(text));
}

void MainWindow::on_about() {
    dialogs_->info(this, u("프로그램 정보"),
                   qs("로아빈  v" + std::string(APP_VERSION) +
                      "\n\n대체·기간제 교육공무직원 인건비 산정과 채용 서류\n\n"
                      "입력한 자료는 이 PC 안에서만 처리되며 외부로 보내지 않습니다.\n"
                      "명령줄 도구: kelvo"));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* e) {
    // Qt delivers the drop only if the drag was accepted here, so other files are turned away
    // while still being dragged.
    if (dropped_case(e->mimeData())) e->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* e) {
    const auto file = dropped_case(e->mimeData());
    if (!file) return;
    e->acceptProposedAction();
    // The drop's own event finishes first; the question, if any, comes after.
    QTimer::singleShot(0, this, [this, f = *file] { open_path(f); });
}

// Passes the pages to the store on each timeout, also when nothing is unsaved; the flag tells it
// which case it is. A failure goes to the status line and opens no dialog, so typing is not
// interrupted.
void MainWindow::autosave_tick() {
    const Json raw = page_raw();
    const bool unsaved = controller_.has_changes(raw);
    if (auto failure = recovery_->tick(raw, unsaved, controller_.path())) set_status({*failure, Severity::warning});
}

// The restored case is first written out again as this window's own recovery copy, and only then
// is the old entry removed. If that write fails the old entry stays, so the data still has a copy
// on disk.
void MainWindow::restore(const recovery::Entry& entry) {
    present(controller_.restore(entry));
    if (auto failure = recovery_->write(page_raw(), controller_.path())) set_status({*failure, Severity::warning});
    else recovery_->remove({entry});
}

// Damaged files are reported even when there is no entry to restore. Choosing later leaves all
// entries in place, while remove deletes every entry found.
void MainWindow::offer_recovery() {
    const recovery::Found found = recovery_->scan();
    if (!found.damaged.empty())
        dialogs_->warning(this, u("복구 파일 손상"), qs(recovery::damaged_text(found.damaged, recovery::default_folder())));
    if (found.entries.empty()) return;
    switch (dialogs_->ask_recovery(this, u("복구"), qs(recovery::question_text(found.entries)))) {
        case RecoveryChoice::restore: break;
        case RecoveryChoice::remove: recovery_->remove(found.entries); return;
        case RecoveryChoice::later: return;
    }
    // An untouched new case gives its place to the first; the others get windows of their own.
    size_t k = 0;
    // With three entries and an untouched window, the first is restored here, k becomes 1 and two
    // more windows open. If this window has a file or changes, k stays 0 and all three get new
    // windows.
    if (!controller_.path() && !controller_.has_changes(page_raw())) restore(found.entries[k++]);
    for (; k < found.entries.size(); ++k) {
        // No other object owns this window; WA_DeleteOnClose is what frees it.
        auto* w = new MainWindow;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->restore(found.entries[k]);
        w->show();
    }
}

}  // namespace kelvo::gui::window
