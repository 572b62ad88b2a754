// The window: construction with its first paint, the calculate command, the live result after
// an edit, a keystroke with its paint, and the result as a PDF, on the examples.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>

#include "kelvo/gui/main_window.h"
#include "kelvo/case/standard_in_use.h"
#include "kelvo/gui/result_document.h"

using namespace kelvo::gui::window;

namespace {

constexpr const char* DAILY = "daily-substitute-3weeks.json";
constexpr const char* SCHOOL_YEAR = "school-year-vacations.json";

void open(MainWindow& window, const char* file) {
    window.load(kelvo::cases::model::CaseData::load(std::filesystem::path(KELVO_SOURCE_DIR) / "examples" / file));
}

void BM_WindowConstructAndPaint(benchmark::State& state) {
    for (auto _ : state) {
        MainWindow window;
        window.show();
        QPixmap shot = window.grab();  // the first paint
        benchmark::DoNotOptimize(shot);
    }
}
BENCHMARK(BM_WindowConstructAndPaint)->Unit(benchmark::kMillisecond);

void BM_CalculateCommand(benchmark::State& state, const char* file) {
    MainWindow window;
    open(window, file);
    for (auto _ : state) window.on_calculate();
}
BENCHMARK_CAPTURE(BM_CalculateCommand, daily_substitute, DAILY)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CalculateCommand, school_year, SCHOOL_YEAR)->Unit(benchmark::kMillisecond);

// From a changed field to the result step updated once the pause is over: collect, convert,
// interpret, run, the summary table, the calendars and the report text set. The field
// alternates between two values, so every round recalculates. With `paint`, the result step
// is the step on screen and is painted each round too.
void live_recalc(benchmark::State& state, const char* file, bool paint) {
    MainWindow window;
    window.show();
    open(window, file);
    if (paint) window.steps()->setCurrentWidget(window.pages().result);
    auto hours = window.field("daily_hours");
    const QString values[] = {hours->text(), hours->text() + "0"};
    int k = 0;
    for (auto _ : state) {
        hours->set_text(values[++k % 2]);
        window.on_edited();
        window.settle();
        if (paint) {
            QPixmap shot = window.pages().result->grab();
            benchmark::DoNotOptimize(shot);
        }
    }
}
void BM_LiveRecalc(benchmark::State& state, const char* file) { live_recalc(state, file, false); }
void BM_LiveRecalcAndPaint(benchmark::State& state, const char* file) { live_recalc(state, file, true); }
BENCHMARK_CAPTURE(BM_LiveRecalc, daily, DAILY)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LiveRecalc, school_year, SCHOOL_YEAR)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LiveRecalcAndPaint, school_year, SCHOOL_YEAR)->Unit(benchmark::kMillisecond);

// A keystroke in a field and the paint of its page: the recalculation waits for the pause.
void BM_KeystrokeToPaint(benchmark::State& state) {
    MainWindow window;
    window.show();
    open(window, SCHOOL_YEAR);
    window.nav_buttons()[0]->click();
    auto* edit = qobject_cast<QLineEdit*>(window.field("name")->widget());
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, "a");
        QApplication::sendEvent(edit, &press);
        QPixmap shot = window.steps()->currentWidget()->grab();
        benchmark::DoNotOptimize(shot);
        if (edit->text().size() > 40) edit->setText("a");
    }
}
BENCHMARK(BM_KeystrokeToPaint)->Unit(benchmark::kMillisecond);

void BM_ResultPdf(benchmark::State& state, const char* file) {
    MainWindow window;
    open(window, file);
    const DocumentFonts fonts{window.font_family(), window.report_font_family()};
    for (auto _ : state) {
        QByteArray pdf = pdf_bytes(window.controller().live(), fonts);
        benchmark::DoNotOptimize(pdf);
    }
}
BENCHMARK_CAPTURE(BM_ResultPdf, daily, DAILY)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ResultPdf, school_year, SCHOOL_YEAR)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvo::cases::standard_in_use::install_folder(std::filesystem::path(KELVO_SOURCE_DIR) / "standards");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
