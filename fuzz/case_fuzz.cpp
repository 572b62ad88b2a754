// Arbitrary bytes as a case file: reading, checking, calculating and reporting must never
// crash or hang; a refusal is a ValidationError with its message. The same parsed value
// also goes through `from_form`, as an arbitrary map of raw screen values.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <filesystem>

#include "kelvo/case/model.h"
#include "kelvo/case/standard_in_use.h"
#include "kelvo/case/report.h"
#include "kelvo/case/calc.h"

// The shipped wage standard, read once before the first input.
[[maybe_unused]] static const bool kelvo_standard_installed = [] {
    kelvo::cases::standard_in_use::install_folder(std::filesystem::path(KELVO_SOURCE_DIR) / "standards");
    return true;
}();

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelvo;
    cases::model::Json raw;
    try {
        raw = cases::model::parse_case_json(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const ValidationError&) {
        return 0;
    }
    for (auto build : {&cases::model::CaseData::from_dict, &cases::model::CaseData::from_form}) {
        try {
            auto c = build(raw);
            (void)c.to_json();
            auto result = calc::run(c);
            (void)cases::report::render_result(c, result);
        } catch (const ValidationError&) {
        }
    }
    return 0;
}
