// The main window: navigation, heading, toolbar, the six step pages and the status line.
// Its commands collect the pages, hand them to the case controller and show its outcome.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "kelvo/gui/attendance_page.h"
#include "kelvo/gui/case_controller.h"
#include "kelvo/gui/contract_page.h"
#include "kelvo/gui/dialogs.h"
#include "kelvo/gui/helpers.h"
#include "kelvo/gui/help_window.h"
#include "kelvo/gui/platform.h"
#include "kelvo/gui/recovery_locks.h"
#include "kelvo/gui/result_page.h"
#include "kelvo/gui/substitute_page.h"
#include "kelvo/gui/theme.h"
#include "kelvo/gui/user_settings.h"
#include "kelvo/gui/wage_page.h"
#include "kelvo/gui/worker_page.h"

namespace kelvo::gui::window {

struct StepText {
    const char* label;
    const char* caption;
};
inline constexpr std::array<StepText, fields::STEP_COUNT> STEPS{{{"근로자", "인적사항과 채용 정보"},
                                                                 {"계약 조건", "계약기간·근무·지급 계좌"},
                                                                 {"원근로자", "대체 대상자의 복무 정보"},
                                                                 {"근태·확정값", "방학기간·결근·주휴 확정"},
                                                                 {"임금", "기준 월액과 자동 채움"},
                                                                 {"산정 결과", "일급제·월급제 산정 내역"}}};
inline constexpr const char* BRAND_NAME = "가온결";
inline constexpr const char* BRAND_CAPTION = "하람온";
inline constexpr const char* PRIVACY_NOTICE =
    "외부 전송 없음 · 업무자료는 이 PC 안에서만 처리됩니다.   인사서류의 상세한 부분은 내려받은 뒤 수정하여 사용하세요.";
inline constexpr const char* INITIAL_STATUS = "입력 후 [산정하기]를 누르세요.";
// The pause after the last edit before the result step is recalculated.
inline constexpr int RECALC_PAUSE_MS = 300;
// How often the window looks whether its unsaved input is due to be written for recovery.
inline constexpr int AUTOSAVE_CHECK_MS = 5000;

class MainWindow : public QWidget {
public:
    MainWindow();
    ~MainWindow() override;

    void set_dialogs(std::unique_ptr<Dialogs> d) { dialogs_ = std::move(d); }

    // ---- the commands of the toolbar and the pages' buttons
    void on_new();
    void on_open();
    // Both tell whether the case was written.
    bool on_save();
    bool on_save_as();
    void on_calculate();
    void on_autofill_amounts();
    void on_show_week_numbers();
    void on_export_xlsx();
    void on_export_hwpx();
    void on_add_calendar_row();
    void on_delete_calendar_rows();
    // The result as a document: saved as PDF (a file dialog) or printed (the system's dialog).
    void on_save_pdf();
    void on_print();

    // ---- the menus and the desktop around the window
    // Opens a case given from outside (the command line, a dropped file), asking about
    // unsaved changes first.
    void open_path(const QString& file);
    // The first case of a started program: new, with the school's employer fields.
    void start_new_case();
    void on_open_recent(const std::filesystem::path& file);
    void on_clear_recent();
    void on_open_output_folder();
    void on_help();
    void on_show_standards();
    void on_about();
    QMenuBar* menu_bar() const { return menu_bar_; }
    QMenu* recent_menu() const { return recent_menu_; }
    HelpWindow* help_window() const { return help_; }
    // The toolbar's buttons, in order.
    const std::vector<QPushButton*>& toolbar_buttons() const { return toolbar_buttons_; }

    // ---- recovery
    // At start: reports damaged recovery files and offers the ones an ended program left.
    void offer_recovery();
    // Fills the pages with recovered input (unsaved).
    void restore(const recovery::Entry& entry);
    // Writes the unsaved input for recovery when it is due (the timer's job).
    void autosave_tick();
    recovery::Store& recovery_store() { return *recovery_; }
    // Sets the title for the pages now on screen (with the unsaved mark).
    void update_title();

    // ---- the live result
    // An edit on the pages: the result step follows after the pause.
    void on_edited();
    // Recalculates now if an edit is waiting for its pause.
    void settle();
    bool recalc_pending() const { return recalc_timer_->isActive(); }
    QAction* pdf_action() const { return pdf_action_; }
    // nullptr where this build has no print support.
    QAction* print_action() const { return print_action_; }
    // The families the document uses: the application's and the report's.
    QString report_font_family() const;

    // ---- the pages
    struct Pages {
        WorkerPage* worker;
        ContractPage* contract;
        SubstitutePage* substitute;
        AttendancePage* attendance;
        WagePage* wage;
        ResultPage* result;
    };
    const Pages& pages() const { return pages_; }
    std::vector<FieldPage*> field_pages() const;
    // The field bound to a case-file member, on whichever page it is; nullptr if none.
    widgets::VarPtr field(const std::string& key) const;
    // Puts a case on the pages.
    void load(const cases::model::CaseData& c);
    // The pages' values, as the controller takes them.
    Json page_raw() const;
    // The case made from the pages (ValidationError when a value does not convert).
    cases::model::CaseData collect() const;

    const CaseController& controller() const { return controller_; }
    QStackedWidget* steps() const { return steps_; }
    const std::vector<QPushButton*>& nav_buttons() const { return nav_buttons_; }
    QLabel* page_title() const { return page_title_; }
    QLabel* page_caption() const { return page_caption_; }
    QString status() const { return status_label_->text(); }
    Severity status_severity() const { return status_severity_; }
    QString font_family() const { return font_family_; }

protected:
    void closeEvent(class QCloseEvent* e) override;
    void dragEnterEvent(class QDragEnterEvent* e) override;
    void dropEvent(class QDropEvent* e) override;

private:
    CaseController controller_;
    std::unique_ptr<Dialogs> dialogs_;
    Pages pages_{};
    QStackedWidget* steps_ = nullptr;
    std::vector<QPushButton*> nav_buttons_;
    QLabel* page_title_ = nullptr;
    QLabel* page_caption_ = nullptr;
    QLabel* status_label_ = nullptr;
    Severity status_severity_ = Severity::plain;
    QWidget* toolbar_ = nullptr;
    QString font_family_ = FONT_FALLBACK;
    std::optional<int> registered_font_;
    std::optional<int> registered_report_font_;
    QTimer* recalc_timer_ = nullptr;
    QAction* pdf_action_ = nullptr;
    QAction* print_action_ = nullptr;
    widgets::VarPtr marked_field_;  // the field marked as not converting
    QString marked_tooltip_;        // its tooltip before
    std::unique_ptr<QTemporaryDir> style_files_;
    QImage robot_image_;
    QMenuBar* menu_bar_ = nullptr;
    QMenu* recent_menu_ = nullptr;
    std::vector<QPushButton*> toolbar_buttons_;
    QPointer<HelpWindow> help_;
    FileLocks locks_;
    std::unique_ptr<recovery::Store> recovery_;
    QTimer* autosave_timer_ = nullptr;
    std::optional<std::filesystem::path> output_folder_;  // where this window last wrote a file

    void build_menu_bar();
    void fill_recent_menu();
    void build_desktop();
    // Runs a command that may change the recent list: the list is read before and kept after.
    bool with_recent(const std::function<Outcome()>& command);
    // After a case was written to `file`: it is recovered no more, its employer fields are kept.
    void saved_as(const Json& raw, const std::filesystem::path& file);

    QString asset(const QString& name) const;
    void register_font();
    void set_icon();
    void build_shell();
    QWidget* build_nav();
    QWidget* build_heading();
    QWidget* build_toolbar();
    QWidget* build_status();
    QWidget* build_pages();
    void apply_minimum_size();
    void sync_nav();
    void set_status(const Status& status);
    void run_page_command(std::string_view command);
    void build_live();
    void watch_edits();
    // Brings the result step up to the pages (after a command: its status stays).
    void refresh_result();
    void show_live(const Outcome& o);
    void mark_field(const LiveResult& live);
    // The case on the pages as a computed result for a document, or a box naming why not.
    std::optional<LiveResult> document_result(const char* title);

    // Shows an outcome (see Outcome for the order); gives whether the command was done.
    bool present(const Outcome& o);
    void show_fault(const std::string& key);
    void show_message(const Message& m);
    void mark_pages_saved() { controller_.mark_saved(page_raw()); }
    // Asks whether to save changed pages before they are discarded; false when the user
    // cancels or the save fails.
    bool may_discard_changes();
};

int run(int argc, char** argv);

}  // namespace kelvo::gui::window
