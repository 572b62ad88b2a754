// The window: construction with its first paint, and the calculate command on the examples.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

#include "kelvo/gui/main_window.h"
#include "kelvo/case/standard_in_use.h"

using namespace kelvo::gui::window;

namespace {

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
    window.load(
        kelvo::cases::model::CaseData::load(std::filesystem::path(KELVO_SOURCE_DIR) / "examples" / file));
    for (auto _ : state) window.on_calculate();
}
BENCHMARK_CAPTURE(BM_CalculateCommand, daily_substitute, "daily-substitute-3weeks.json")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CalculateCommand, school_year, "school-year-vacations.json")->Unit(benchmark::kMillisecond);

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
