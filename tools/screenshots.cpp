// Shows the real window, opens an example case and saves one screenshot per step:
//   xvfb-run -a -s '-screen 0 1400x1000x24' build/kelvo_screenshots build/screenshots examples/school-year-vacations.json
// (run with QT_QPA_PLATFORM=xcb; the last step is shown after calculating).
#include <functional>

#include <QApplication>
#include <QDir>
#include <QTimer>

#include "kelvo/app/main.h"

using namespace kelvo::app::main;

namespace {

class OpenOnly : public Dialogs {
public:
    explicit OpenOnly(QString file) : file_(std::move(file)) {}
    std::optional<QString> open_file(QWidget*, const QString&, const QString&) override { return file_; }

private:
    QString file_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) return 64;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    App window;
    window.set_dialogs(std::make_unique<OpenOnly>(QString::fromLocal8Bit(argv[2])));
    window.show();
    window.on_open();
    int step = 0;
    std::function<void()> next = [&] {
        if (step == 6) {
            app.quit();
            return;
        }
        if (step == 5)
            window.on_calculate();
        else
            window._nav_buttons[static_cast<size_t>(step)]->click();
        QTimer::singleShot(400, [&] {
            window.grab().save(QDir(folder).filePath(QString("step%1.png").arg(step + 1)));
            ++step;
            next();
        });
    };
    QTimer::singleShot(600, next);
    return app.exec();
}
