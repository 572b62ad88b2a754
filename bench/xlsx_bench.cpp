// The calculation workbook for a twelve-month monthly contract (goal: under 30 ms),
// written to a real file as the export command does, calculation excluded.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "kelvo/case/model.h"
#include "kelvo/case/calc.h"
#include "kelvo/export/workbook.h"

namespace {

namespace fs = std::filesystem;

void BM_WriteWorkbook(benchmark::State& state, const char* file) {
    const auto c = kelvo::cases::model::CaseData::load(fs::path(KELVO_SOURCE_DIR) / "examples" / file);
    const auto result = kelvo::calc::run(c);
    const fs::path dir = fs::temp_directory_path() / ("kelvo_xlsx_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (auto _ : state) benchmark::DoNotOptimize(kelvo::exports::workbook::write(c, result, dir / "book.xlsx"));
    state.counters["sheets"] = static_cast<double>(result.monthly_results.size() + (result.daily ? 1 : 0));
    fs::remove_all(dir);
}

BENCHMARK_CAPTURE(BM_WriteWorkbook, school_year_12_months, "school-year-vacations.json")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteWorkbook, extension_switch, "extension-switch.json")->Unit(benchmark::kMillisecond);

}  // namespace
