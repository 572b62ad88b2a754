// Shows the real window, opens an example case and saves one screenshot per step:
//   xvfb-run -a -s '-screen 0 1400x1000x24' build/kelvo_screenshots build/screenshots examples/school-year-vacations.json
// (run with QT_QPA_PLATFORM=xcb; the last step is shown after calculating, then scrolled to
// its month calendar (step6-calendar.png) and with its report tab (step6-report.png), and the
// result is saved as result.pdf through the window's "PDF로 저장…"). Then it runs
// both exports into the folder and saves the window with each real message box shown
// (export-xlsx.png, export-hwpx.png). Last it exports the HR documents once more, changes a
// page and starts a new case, and saves a field that does not convert, to show the questions
// and the field error (replace-question.png, unsaved-question.png, field-error.png). Use an
// empty folder: documents already in it bring the replace question forward.
#include <functional>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <QScrollArea>
#include <QScrollBar>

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

}  // namespace

int main(int argc, char** argv) {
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
            app.quit();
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
