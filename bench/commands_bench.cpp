// Every command a user runs, on the one-year case (goal: each under 50 ms), and the
// command-line tool as a whole process: `kelvo report` (goal: under 20 ms wall, peak
// resident memory under 20 MB, reported as the counter peak_rss_MB).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "kelvo/case/model.h"
#include "kelvo/case/report.h"
#include "kelvo/case/calc.h"
#include "kelvo/export/contract.h"
#include "kelvo/export/hr_pack.h"

// Declared by hand because POSIX leaves that to the program; it lets the spawned tool inherit this
// process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using kelvo::cases::model::CaseData;

const fs::path SCHOOL_YEAR = fs::path(KELVO_SOURCE_DIR) / "examples" / "school-year-vacations.json";

// The process id keeps two runs at once apart: "save" in process 4321 gives kelvo_bench_save_4321.
// The caller removes the folder.
fs::path scratch(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("kelvo_bench_" + name + "_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

void BM_Calculate(benchmark::State& state) {
    const CaseData c = CaseData::load(SCHOOL_YEAR);
    for (auto _ : state) benchmark::DoNotOptimize(kelvo::calc::run(c));
}
BENCHMARK(BM_Calculate)->Unit(benchmark::kMillisecond);

void BM_Report(benchmark::State& state) {
    const CaseData c = CaseData::load(SCHOOL_YEAR);
    // Calculated once up front, so the loop times rendering alone.
    const auto result = kelvo::calc::run(c);
    for (auto _ : state) benchmark::DoNotOptimize(kelvo::cases::report::render_result(c, result));
}
BENCHMARK(BM_Report)->Unit(benchmark::kMillisecond);

void BM_SaveCase(benchmark::State& state) {
    const CaseData c = CaseData::load(SCHOOL_YEAR);
    const fs::path dir = scratch("save");
    // Every pass writes the same path, so from the second on the cost is that of saving over an
    // existing file.
    for (auto _ : state) c.save(dir / "사례.json");
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveCase)->Unit(benchmark::kMillisecond);

void BM_LoadCase(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(CaseData::load(SCHOOL_YEAR));
}
BENCHMARK(BM_LoadCase)->Unit(benchmark::kMillisecond);

void BM_ContractExport(benchmark::State& state) {
    const CaseData c = CaseData::load(SCHOOL_YEAR);
    const fs::path dir = scratch("contract");
    // Converted ahead of the loop, so that step stays out of the export's time.
    const kelvo::cases::Case typed = kelvo::cases::typed(c);
    for (auto _ : state) benchmark::DoNotOptimize(kelvo::exports::contract::write(typed, dir / "계약서.hwpx"));
    fs::remove_all(dir);
}
BENCHMARK(BM_ContractExport)->Unit(benchmark::kMillisecond);

void BM_HrPackExport(benchmark::State& state) {
    const CaseData c = CaseData::load(SCHOOL_YEAR);
    const fs::path dir = scratch("hr");
    for (auto _ : state) benchmark::DoNotOptimize(kelvo::exports::hr_pack::write_pack(c, dir));
    fs::remove_all(dir);
}
BENCHMARK(BM_HrPackExport)->Unit(benchmark::kMillisecond);

// The whole process as a script runs it; its output goes to /dev/null.
void BM_ReportProcess(benchmark::State& state) {
    // argv points into these two strings, so they must stay alive and unchanged until the last
    // spawn.
    const std::string cli = KELVO_CLI, file = SCHOOL_YEAR.string();
    char* argv[] = {const_cast<char*>(cli.c_str()), const_cast<char*>("report"), const_cast<char*>(file.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Carried out in the child, on descriptor 1 only: standard error is still inherited.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    long peak_kb = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, cli.c_str(), &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the tool");
            break;
        }
        int status = 0;
        // wait4 reaps the child and fills in the usage of that one process, so earlier runs don't
        // mix in.
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        // WEXITSTATUS means something only after a normal exit, so WIFEXITED is tested first; a
        // tool killed by a signal counts as failed too.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the tool failed");
            break;
        }
        peak_kb = std::max(peak_kb, usage.ru_maxrss);
    }
    posix_spawn_file_actions_destroy(&actions);
    // Linux gives ru_maxrss in kilobytes, so a peak of 15360 is shown as 15.
    state.counters["peak_rss_MB"] = static_cast<double>(peak_kb) / 1024.0;
}
// The work is done in another process, whose CPU time this one's clock leaves out, so wall time
// decides how many passes run.
BENCHMARK(BM_ReportProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
