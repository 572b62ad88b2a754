// Arbitrary bytes as a wage-standard file in the user's folder, read alone and after the
// shipped files: reading, validating and merging must never crash or hang; a refusal is a
// ValidationError with its message. An accepted standard is listed and its rates applied.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "kelvo/case/standards_file.h"
#include "kelvo/case/standards_folders.h"
#include "kelvo/rules/standard.h"
#include "kelvo/rules/tables.h"

namespace {

namespace sf = kelvo::cases::standards_file;

// The shipped files, read once before the first input.
const std::vector<sf::FileText>& shipped() {
    static const std::vector<sf::FileText> files = [] {
        std::vector<sf::FileText> out;
        const auto folder = std::filesystem::path(KELVO_SOURCE_DIR) / "standards";
        for (const auto& p : kelvo::cases::standards_folders::json_files(folder)) out.push_back(sf::load(p, false));
        return out;
    }();
    return files;
}

void attempt(std::vector<sf::FileText> files) {
    try {
        sf::Loaded l = sf::merge(files);
        (void)sf::describe(l.files);
        kelvo::rules::standard::install(std::move(l.standard));
        for (kelvo::Date d : {kelvo::ymd(1900, 1, 1), kelvo::ymd(2026, 3, 1), kelvo::ymd(2100, 12, 31)}) {
            (void)kelvo::rules::tables::employment_insurance(std::numeric_limits<kelvo::Won>::max(), d);
            (void)kelvo::rules::tables::employment_insurance(std::numeric_limits<kelvo::Won>::min(), d);
        }
    } catch (const kelvo::ValidationError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sf::FileText input{"fuzz.json", std::string(reinterpret_cast<const char*>(data), size), true};
    attempt({input});
    std::vector<sf::FileText> files = shipped();
    files.push_back(std::move(input));
    attempt(std::move(files));
    return 0;
}
