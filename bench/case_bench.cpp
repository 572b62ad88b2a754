// Whole-case cost: calculation and report of each example case, in process.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "kelvo/case/model.h"
#include "kelvo/case/report.h"
#include "kelvo/case/calc.h"
#include "kelvo/case/typed_case.h"

namespace {

// Loading happens before the loop, so a pass times only the calculation and the report. The case
// stays a CaseData here, so any work calc::run and render_result do to read it is paid in every
// pass.
void BM_RunAndRender(benchmark::State& state, const char* file) {
    const auto c = kelvo::cases::model::CaseData::load(std::filesystem::path(KELVO_SOURCE_DIR) / "examples" / file);
    for (auto _ : state) {
        auto result = kelvo::calc::run(c);
        // The rendered report is used nowhere else; handing it to DoNotOptimize keeps the compiler
        // from dropping the work.
        benchmark::DoNotOptimize(kelvo::cases::report::render_result(c, result));
    }
}

// The second argument is just the label, giving BM_RunAndRender/daily_substitute; the third
// arrives as file.
BENCHMARK_CAPTURE(BM_RunAndRender, daily_substitute, "daily-substitute-3weeks.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RunAndRender, school_year, "school-year-vacations.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RunAndRender, extension_switch, "extension-switch.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RunAndRender, part_time_cook, "part-time-cook-across-march.json")->Unit(benchmark::kMicrosecond);

// The same from a case read once, as many runs of one case (or a batch) would use it.
void BM_RunAndRenderTyped(benchmark::State& state, const char* file) {
    // The conversion by typed() is done once, outside the timing, so the gap to BM_RunAndRender
    // shows what starting from a CaseData costs.
    const auto c = kelvo::cases::typed(
        kelvo::cases::model::CaseData::load(std::filesystem::path(KELVO_SOURCE_DIR) / "examples" / file));
    for (auto _ : state) {
        auto result = kelvo::calc::run(c);
        benchmark::DoNotOptimize(kelvo::cases::report::render_result(c, result));
    }
}

BENCHMARK_CAPTURE(BM_RunAndRenderTyped, daily_substitute, "daily-substitute-3weeks.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RunAndRenderTyped, school_year, "school-year-vacations.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RunAndRenderTyped, extension_switch, "extension-switch.json")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RunAndRenderTyped, part_time_cook, "part-time-cook-across-march.json")->Unit(benchmark::kMicrosecond);

}  // namespace
