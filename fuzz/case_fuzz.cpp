// Arbitrary bytes as a case file: reading, checking, calculating and reporting must never
// crash or hang; a refusal is a ValidationError with its message.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kelvo/app/model.h"
#include "kelvo/app/presenter.h"
#include "kelvo/calc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelvo;
    try {
        auto c = app::model::CaseData::from_dict(
            app::model::parse_case_json(std::string_view(reinterpret_cast<const char*>(data), size)));
        (void)c.to_json();
        auto result = calc::run(c);
        (void)app::presenter::render_result(c, result);
    } catch (const ValidationError&) {
    }
    return 0;
}
