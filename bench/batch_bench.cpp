// Many case files in one run: cases per second with one and two workers over a folder of
// copies of the examples with a few broken files among them (goal: 2,000 a second per
// core), and what one file costs, loading apart from computing.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kelvo/case/batch_report.h"
#include "kelvo/case/calc.h"
#include "kelvo/case/model.h"

namespace {

namespace fs = std::filesystem;
namespace br = kelvo::cases::batch_report;

const char* const EXAMPLES[] = {"daily-substitute-3weeks", "school-year-vacations", "extension-switch",
                                "part-time-cook-across-march"};
const fs::path EXAMPLE_DIR = fs::path(KELVO_SOURCE_DIR) / "examples";

// 400 files: the four examples in turn, every fiftieth file broken (half bad JSON, half a
// bad value), in ten folders; made once per process.
const fs::path& folder() {
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / ("kelvo_batch_bench_" + std::to_string(::getpid()));
        for (int i = 0; i < 400; ++i) {
            const fs::path sub = d / std::to_string(i / 40);
            fs::create_directories(sub);
            const fs::path file = sub / ("case" + std::to_string(i) + ".json");
            if (i % 50 == 49)
                std::ofstream(file) << (i % 100 == 49 ? R"({"name": "깨진", "start": )" : R"({"daily_hours": "x"})");
            else
                fs::copy_file(EXAMPLE_DIR / (std::string(EXAMPLES[i % 4]) + ".json"), file);
        }
        return d;
    }();
    return dir;
}

struct Cleanup {
    ~Cleanup() {
        std::error_code ignored;
        fs::remove_all(fs::temp_directory_path() / ("kelvo_batch_bench_" + std::to_string(::getpid())), ignored);
    }
} cleanup;

// Finding, loading and computing every file, rows emitted in order; the argument is the
// number of workers. items_per_second is cases a second.
void BM_BatchReport(benchmark::State& state) {
    const auto threads = static_cast<unsigned>(state.range(0));
    std::size_t cases = 0;
    for (auto _ : state) {
        const auto entries = br::case_files({folder()});
        br::run(entries, threads, [&](const br::Row& row) { benchmark::DoNotOptimize(row.total); });
        cases += entries.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(cases));
}
BENCHMARK(BM_BatchReport)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One file: loading (reading, JSON, the record) and the calculation, measured apart.
void BM_BatchLoad(benchmark::State& state, const char* name) {
    const fs::path file = EXAMPLE_DIR / (std::string(name) + ".json");
    for (auto _ : state) benchmark::DoNotOptimize(kelvo::cases::model::CaseData::load(file));
}
void BM_BatchCompute(benchmark::State& state, const char* name) {
    const auto c = kelvo::cases::model::CaseData::load(EXAMPLE_DIR / (std::string(name) + ".json"));
    for (auto _ : state) benchmark::DoNotOptimize(kelvo::calc::run(c).total());
}
BENCHMARK_CAPTURE(BM_BatchLoad, daily_substitute, EXAMPLES[0])->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BatchLoad, school_year, EXAMPLES[1])->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BatchLoad, extension_switch, EXAMPLES[2])->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BatchLoad, part_time_cook, EXAMPLES[3])->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BatchCompute, daily_substitute, EXAMPLES[0])->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BatchCompute, school_year, EXAMPLES[1])->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BatchCompute, extension_switch, EXAMPLES[2])->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BatchCompute, part_time_cook, EXAMPLES[3])->Unit(benchmark::kMicrosecond);

}  // namespace
