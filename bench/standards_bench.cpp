// Reading the wage standard's files, as every start of the tool and the window does. The other
// benchmarks of this program use the standard installed here before they run.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "kelvo/case/standard_in_use.h"
#include "kelvo/case/standards_file.h"
#include "kelvo/case/standards_folders.h"

namespace {

namespace sf = kelvo::cases::standards_file;

std::vector<std::filesystem::path> shipped() {
    return kelvo::cases::standards_folders::json_files(std::filesystem::path(KELVO_SOURCE_DIR) / "standards");
}

[[maybe_unused]] const bool installed = [] {
    kelvo::cases::standard_in_use::install_folder(std::filesystem::path(KELVO_SOURCE_DIR) / "standards");
    return true;
}();

void BM_ReadShippedStandard(benchmark::State& state) {
    const auto files = shipped();
    for (auto _ : state) benchmark::DoNotOptimize(sf::read(files, files.size()));
}
BENCHMARK(BM_ReadShippedStandard)->Unit(benchmark::kMicrosecond);

}  // namespace
