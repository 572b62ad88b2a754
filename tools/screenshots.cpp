// Shows the real window, opens an example case and saves one screenshot per step:
//   xvfb-run -a -s '-screen 0 1400x1000x24' build/kelvo_screenshots build/screenshots examples/school-year-vacations.json
// (run with QT_QPA_PLATFORM=xcb; the last step is shown after calculating, then scrolled to
// its month calendar (step6-calendar.png) and with its report tab (step6-report.png), and the
// result is saved as result.pdf through the window's "PDF로 저장…"). Then it runs
// both exports into the folder and saves the window with each real message box shown
// (export-xlsx.png, export-hwpx.png). Last it exports the HR documents once more, changes a
// page and starts a new case, and saves a field that does not convert, to show the questions
// and the field error (replace-question.png, unsaved-question.png, field-error.png). Use an
// empty folder: documents already in it bring the replace question forward. At the end it
// shows the desktop habits: the wage page's amounts (step5-amounts.png), the open 파일 menu (menu.png), a date field's calendar pop-up
// (date-popup.png), the user guide's window (help.png) and the recovery question for the
// input of a program that ended without saving (recovery-question.png). The user's settings
// and recovery folder are a temporary folder's for the run.
#include <functional>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

#include "kelvo/gui/main_window.h"
#include "kelvo/case/standard_in_use.h"

using namespace kelvo::gui::window;

namespace {

// Opens the given case, saves into the screenshot folder, and shows the real message
// boxes, each captured with the window behind it and then closed.
class Scripted : public Dialogs {
public:
    Scripted(QString file, QString folder) : file_(std::move(file)), folder_(std::move(folder)) {}
    std::optional<QString> open_file(QWidget*, const QString&, const QString&) override { return file_; }
    std::optional<QString> save_file(QWidget*, const QString& title, const QString&, const QString&,
                                     const QString& proposed) override {
        if (title == QString::fromUtf8("PDF로 저장")) return QDir(folder_).filePath("result.pdf");
        return QDir(folder_).filePath(proposed);
    }
    std::optional<QString> choose_folder(QWidget*, const QString&) override { return QDir(folder_).filePath("pack"); }
    void info(QWidget* parent, const QString& title, const QString& message) override {
        capture_box(parent);
        Dialogs::info(parent, title, message);
    }
    void error(QWidget* parent, const QString& title, const QString& message) override {
        capture_box(parent);
        Dialogs::error(parent, title, message);
    }
    // Closing a question box cancels it; with nothing to capture the pages are discarded, so
    // that quitting at the end asks nothing.
    SaveChoice ask_save(QWidget* parent, const QString& title, const QString& message) override {
        if (shot.isEmpty()) return SaveChoice::discard;
        capture_box(parent);
        SaveChoice choice = Dialogs::ask_save(parent, title, message);
        shot.clear();
        return choice;
    }
    bool confirm(QWidget* parent, const QString& title, const QString& message, const QString& accept) override {
        capture_box(parent);
        return Dialogs::confirm(parent, title, message, accept);
    }
    RecoveryChoice ask_recovery(QWidget* parent, const QString& title, const QString& message) override {
        capture_box(parent);
        return Dialogs::ask_recovery(parent, title, message);
    }
    void show_folder(const QString&) override {}
    QString shot;  // file name of the next capture

private:
    // The box may show late on a slow machine (under Wine above all): look again for up to
    // half a minute, since a box left open would stop the whole run.
    void capture_box(QWidget* window, int tries = 0) {
        QTimer::singleShot(tries == 0 ? 500 : 250, [this, window, tries] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) {
                if (tries < 120) capture_box(window, tries + 1);
                return;
            }
            QPixmap picture = window->grab();
            QPainter painter(&picture);
            painter.drawPixmap(window->mapFromGlobal(box->frameGeometry().topLeft()), box->grab());
            painter.end();
            picture.save(QDir(folder_).filePath(shot));
            box->close();
        });
    }
    QString file_, folder_;
};

// The window with a pop-up (a menu, a calendar) drawn where it shows on the screen.
void save_with_popup(QWidget* window, QWidget* popup, const QString& file) {
    QPixmap picture = window->grab();
    if (popup) {
        QPainter painter(&picture);
        painter.drawPixmap(window->mapFromGlobal(popup->frameGeometry().topLeft()), popup->grab());
    }
    picture.save(file);
}

QWidget* visible_top_level(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
}

// The menu, a date pop-up, the guide and the recovery question, one after another, then quits.
void desktop_shots(MainWindow& window, Scripted& scripted, const QString& folder) {
    // The wage page's amounts, with their separators and the holiday bonus note.
    window.nav_buttons()[4]->click();
    QWidget* last_amount = window.field("amount_가족수당")->widget();
    window.pages().wage->canvas()->ensureWidgetVisible(last_amount, 0, 120);
    QCoreApplication::processEvents();
    window.grab().save(QDir(folder).filePath("step5-amounts.png"));
    QAction* file_menu = window.menu_bar()->actions().front();
    window.menu_bar()->setActiveAction(file_menu);
    QTimer::singleShot(500, [&window, &scripted, folder, file_menu] {
        save_with_popup(&window, file_menu->menu(), QDir(folder).filePath("menu.png"));
        file_menu->menu()->hide();
        window.nav_buttons()[1]->click();
        window.field("start")->widget()->parentWidget()->findChild<QToolButton*>("dateButton")->click();
        QTimer::singleShot(500, [&window, &scripted, folder] {
            QWidget* popup = visible_top_level("datePopup");
            save_with_popup(&window, popup, QDir(folder).filePath("date-popup.png"));
            if (popup) popup->close();
            window.on_help();
            QTimer::singleShot(800, [&window, &scripted, folder] {
                if (auto* help = window.help_window()) {
                    help->grab().save(QDir(folder).filePath("help.png"));
                    help->close();
                }
                {
                    // Another window's input, left when its program ended: its lock goes with it.
                    FileLocks locks;
                    kelvo::gui::recovery::Store other(kelvo::gui::recovery::default_folder(),
                                                      [] { return std::chrono::system_clock::now(); }, locks);
                    other.write(window.page_raw(), window.controller().path());
                }
                scripted.shot = "recovery-question.png";
                window.offer_recovery();
                scripted.shot.clear();
                QApplication::quit();
            });
        });
    });
}

// Never the user's own settings or recovery files: those of a folder of the run.
void use_state_folder(const QString& folder) {
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "LOCALAPPDATA"})
        qputenv(var, QString(folder + "/" + var).toLocal8Bit());
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder + "/settings");
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir state;
    use_state_folder(state.path());
    QApplication app(argc, argv);
    // Qt's arguments are read from the wide command line on Windows (Korean folder names).
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) return 64;
    if (!kelvo::cases::standard_in_use::load_at_start().empty()) return 2;
    const QString folder = args[1];
    QDir().mkpath(folder);
    MainWindow window;
    auto dialogs = std::make_unique<Scripted>(args[2], folder);
    Scripted* scripted = dialogs.get();
    window.set_dialogs(std::move(dialogs));
    window.show();
    window.on_open();
    int step = 0;
    // The result step's month calendar: a month with vacation days where there is one.
    auto show_calendar = [&] {
        ResultPage* page = window.pages().result;
        const auto& months = window.controller().live().calendars;
        for (std::size_t k = 0; k < months.size(); ++k)
            for (const auto& day : months[k].days)
                if (day.reason.find("방학") != std::string::npos) {
                    page->month_choice()->setCurrentIndex(static_cast<int>(k));
                    k = months.size() - 1;
                    break;
                }
        if (auto* scroll = qobject_cast<QScrollArea*>(page->tabs()->widget(0)))
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    };
    std::function<void()> next = [&] {
        if (step == 6) {
            show_calendar();
            QTimer::singleShot(400, [&] {
                window.grab().save(QDir(folder).filePath("step6-calendar.png"));
                window.pages().result->tabs()->setCurrentIndex(1);
                QTimer::singleShot(400, [&] {
                    window.grab().save(QDir(folder).filePath("step6-report.png"));
                    window.pages().result->tabs()->setCurrentIndex(0);
                    window.on_save_pdf();
                    ++step;
                    next();
                });
            });
            return;
        }
        if (step == 7) {
            scripted->shot = "export-xlsx.png";
            window.on_export_xlsx();
            scripted->shot = "export-hwpx.png";
            window.on_export_hwpx();
            scripted->shot = "replace-question.png";
            window.on_export_hwpx();
            window.nav_buttons()[0]->click();
            auto name = window.field("name");
            name->set_text(name->text() + QString::fromUtf8("(수정)"));
            scripted->shot = "unsaved-question.png";
            window.on_new();
            window.field("daily_hours")->set_text(QString::fromUtf8("8시간"));
            scripted->shot = "field-error.png";
            window.on_save();
            scripted->shot.clear();
            desktop_shots(window, *scripted, folder);
            return;
        }
        if (step == 5)
            window.on_calculate();
        else
            window.nav_buttons()[static_cast<size_t>(step)]->click();
        QTimer::singleShot(400, [&] {
            window.grab().save(QDir(folder).filePath(QString("step%1.png").arg(step + 1)));
            ++step;
            next();
        });
    };
    QTimer::singleShot(600, next);
    return app.exec();
}
