// The work-status log for a twelve-month contract (goal: under 30 ms), written on the
// packed template to a real file as the export command does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "kelvo/case/model.h"
#include "kelvo/export/worklog.h"

namespace {

namespace fs = std::filesystem;

void BM_WriteWorklog(benchmark::State& state) {
    kelvo::cases::model::CaseData raw;
    raw.name = "김하늘";
    raw.start = "2026-03-01";
    raw.end = "2027-02-28";
    raw.original_worker = "박서연";
    const kelvo::cases::Case c = kelvo::cases::typed(raw);
    const fs::path tpl = kelvo::exports::worklog::default_template();
    if (!fs::exists(tpl)) {
        state.SkipWithError("the packed template is missing: build kelvo_templates");
        return;
    }
    const fs::path dir = fs::temp_directory_path() / ("kelvo_worklog_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (auto _ : state) benchmark::DoNotOptimize(kelvo::exports::worklog::write(c, dir / "log.xlsx", tpl));
    state.counters["sheets"] = 12;
    fs::remove_all(dir);
}

BENCHMARK(BM_WriteWorklog)->Unit(benchmark::kMillisecond);

}  // namespace
