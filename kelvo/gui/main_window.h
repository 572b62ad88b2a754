// The main window: theme, navigation, the six pages and the case commands.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWidget>

#include "kelvo/gui/platform.h"
#include "kelvo/case/model.h"
#include "kelvo/case/calc.h"
#include "kelvo/gui/widgets.h"

namespace kelvo::gui::window {

// ---- constants ---------------------------------------------------------------
QString APP_TITLE();
namespace color {
inline constexpr const char* BG = "#F7F5F0";
inline constexpr const char* SURFACE = "#FFFFFF";
inline constexpr const char* CHARCOAL = "#2B2E34";
inline constexpr const char* INK = "#1D2A3A";
inline constexpr const char* SAGE = "#2F6F6A";
inline constexpr const char* SAGE_HOVER = "#285F5B";
inline constexpr const char* SAGE_TINT = "#E5EFEC";
inline constexpr const char* AMBER = "#C9922E";
inline constexpr const char* RED = "#C94A4A";
inline constexpr const char* BORDER = "#DDDCD6";
inline constexpr const char* CONTROL_BORDER = "#C9C8C1";
inline constexpr const char* TABLE_HEADER = "#EEF1EF";
inline constexpr const char* TEAL_BORDER = "#C8DCD6";
inline constexpr const char* MUTED = "#69717A";
inline constexpr const char* NAV_TEXT = "#E2E6E9";
inline constexpr const char* NAV_MUTED = "#B7C2CB";
inline constexpr const char* NAV_HOVER = "#26384C";
inline constexpr const char* SCROLL = "#C6C5BE";
inline constexpr const char* SCROLL_HOVER = "#A9A8A1";
}  // namespace color
inline constexpr const char* FONT_FALLBACK = "맑은 고딕";
inline constexpr const char* BRAND_NAME = "가온결";
inline constexpr const char* BRAND_CAPTION = "하람온";
inline constexpr int NAV_WIDTH = 238;
struct Step {
    const char* label;
    const char* caption;
};
inline constexpr std::array<Step, 6> STEPS{{{"근로자", "인적사항과 채용 정보"},
                                            {"계약 조건", "계약기간·근무·지급 계좌"},
                                            {"원근로자", "대체 대상자의 복무 정보"},
                                            {"근태·확정값", "방학기간·결근·주휴 확정"},
                                            {"임금", "기준 월액과 자동 채움"},
                                            {"산정 결과", "일급제·월급제 산정 내역"}}};
inline constexpr const char* PRIVACY_NOTICE =
    "외부 전송 없음 · 업무자료는 이 PC 안에서만 처리됩니다.   인사서류의 상세한 부분은 내려받은 뒤 수정하여 사용하세요.";
inline constexpr const char* INITIAL_STATUS = "입력 후 [산정하기]를 누르세요.";

// ---- pure helpers (tested without a window) -----------------------------------
// Rounded to the nearest whole number, halves to the even neighbour.
int rnd(double v);
std::optional<QString> pick_pretendard(const QStringList& families);
std::set<std::pair<int, int>> check_mark(int size);
QImage check_image(int size, const QColor& fill, const QColor& border, std::optional<QColor> mark);
int indicator_size(double dpi);
int photo_icon_target(double dpi);
// The largest whole reduction factor that leaves an image at least `target` wide.
int reduction_factor(int image_width, int target);
QString status_color(const QString& text);
struct WindowSizes {
    int min_width, min_height, width, height;
};
WindowSizes window_sizes(int screen_width, int screen_height, int toolbar_width);


// ---- dialogs: one small seam so tests can answer them -------------------------
enum class SaveChoice { save, discard, cancel };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual std::optional<QString> open_file(QWidget* parent, const QString& title, const QString& filter);
    virtual std::optional<QString> save_file(QWidget* parent, const QString& title, const QString& filter,
                                             const QString& default_suffix, const QString& proposed);
    virtual std::optional<QString> choose_folder(QWidget* parent, const QString& title);
    virtual void error(QWidget* parent, const QString& title, const QString& message);
    virtual void info(QWidget* parent, const QString& title, const QString& message);
    virtual void warning(QWidget* parent, const QString& title, const QString& message);
    // "저장" / "저장 안 함" / "취소"; closing the box cancels.
    virtual SaveChoice ask_save(QWidget* parent, const QString& title, const QString& message);
    // `accept` or "취소"; closing the box cancels.
    virtual bool confirm(QWidget* parent, const QString& title, const QString& message, const QString& accept);
};

std::filesystem::path to_path(const QString& s);
QString from_path(const std::filesystem::path& p);
QString qs(const std::string& s);
std::string us(const QString& s);

class MainWindow : public QWidget {
public:
    MainWindow();
    ~MainWindow() override;

    void set_dialogs(std::unique_ptr<Dialogs> d) { dialogs_ = std::move(d); }

    // ---- state
    cases::model::CaseData case_;
    std::optional<std::filesystem::path> path;
    std::map<std::string, widgets::VarPtr> _amount_vars;
    QString font_family = FONT_FALLBACK;

    // ---- widgets the commands and tests reach
    std::vector<QPushButton*> _nav_buttons;
    QLabel* page_title = nullptr;
    QLabel* page_caption = nullptr;
    QLabel* status_label = nullptr;
    QStackedWidget* nb = nullptr;
    QWidget* toolbar = nullptr;
    widgets::Form* tab_worker = nullptr;
    widgets::Form* tab_contract = nullptr;
    widgets::Form* tab_substitute = nullptr;
    widgets::Form* tab_attendance = nullptr;
    widgets::Form* tab_wage = nullptr;
    QWidget* tab_result = nullptr;
    QPlainTextEdit* result_text = nullptr;
    QTableWidget* calendar_tree = nullptr;
    widgets::ChoiceBox* calendar_kind = nullptr;
    QLineEdit* calendar_start = nullptr;
    QLineEdit* calendar_end = nullptr;
    QPushButton* autofill_button = nullptr;
    QPushButton* week_numbers_button = nullptr;
    std::map<QString, QPushButton*> toolbar_buttons;

    QString status() const { return status_label->text(); }
    void set_status(const QString& text);
    void _show(const QString& text);
    void _sync_nav();

    // ---- commands
    std::vector<widgets::Form*> _all_forms() const;
    void _load_into_widgets(const cases::model::CaseData& c);
    cases::model::CaseData _collect_from_widgets() const;
    cases::model::CaseData _collect_safely() const;
    void on_autofill_amounts();
    void on_new();
    void on_open();
    // Both tell whether the case was written.
    bool on_save();
    bool on_save_as();
    void on_calculate();
    void on_show_week_numbers();
    void on_export_xlsx();
    void on_export_hwpx();
    bool _save_to(const std::filesystem::path& target);
    // Whether the pages differ from what was last loaded or saved.
    bool _pages_changed() const;
    // Asks whether to save changed pages before they are discarded; false when the user
    // cancels or the save fails.
    bool _may_discard_changes();
    // Asks before the HR pack replaces any of its documents in `folder`; false when declined.
    // Refuses a worker's name that cannot make a file name (the pack's own message).
    bool _may_replace_pack(const cases::model::CaseData& c, const std::filesystem::path& folder);
    // Collects the pages and calculates; a failure is shown (collection under "입력 오류",
    // calculation under `failure_title`) and gives nothing.
    std::optional<std::pair<cases::model::CaseData, calc::CaseResult>> _collect_and_run(const QString& failure_title);
    void _add_calendar_row();
    void _delete_calendar_rows();

protected:
    void closeEvent(class QCloseEvent* e) override;

private:
    std::unique_ptr<Dialogs> dialogs_;
    std::optional<int> registered_font_;
    std::unique_ptr<QTemporaryDir> style_files_;
    QImage robot_image_;

    QString _asset(const QString& name) const;
    void _register_font();
    void _configure_style();
    void _set_icon();
    void _build_shell();
    QWidget* _build_nav();
    QWidget* _build_heading();
    QWidget* _build_toolbar();
    QWidget* _build_status();
    QWidget* _build_tabs();
    void _apply_minimum_size();
    widgets::Form* _tab_worker();
    widgets::Form* _tab_contract();
    widgets::Form* _tab_substitute();
    widgets::Form* _tab_attendance();
    widgets::Form* _tab_wage();
    QWidget* _tab_result();
    void set_title_file(const std::optional<std::filesystem::path>& p);
    // The pages as one map of raw values, as the case is collected from them.
    cases::model::Json _raw_from_widgets() const;
    void _mark_pages_saved() { saved_pages_ = _raw_from_widgets(); }
    // The collected case, or nothing after an error box titled `title` that names the
    // field at fault by its label, with that field shown and focused.
    std::optional<cases::model::CaseData> _collect_or_explain(const QString& title);

    cases::model::Json saved_pages_;
};

int run(int argc, char** argv);

}  // namespace kelvo::gui::window
