// Arbitrary text through every parser of typed input: dates, months, lists, coercion.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kelvo/case/model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelvo::cases::model;
    // The length is passed, so zero bytes inside the input stay in the string.
    const std::string s(reinterpret_cast<const char*>(data), size);
    // Each parser gets its own try, so a refusal by one doesn't keep the text from the next. Any
    // other exception escapes and the fuzzer reports it.
    auto attempt = [](auto&& f) {
        try {
            f();
        } catch (const kelvo::ValidationError&) {
        }
    };
    attempt([&] { parse_date(s); });
    attempt([&] { parse_month(s); });
    attempt([&] { CaseData::date_list(s, "x"); });
    attempt([&] { CaseData::week_list(s, "x"); });
    attempt([&] { CaseData::month_int_map(s, "x"); });
    for (Kind k : {Kind::TEXT, Kind::REAL, Kind::INTEGER, Kind::BOOLEAN}) attempt([&] { coerce("x", k, Json(s)); });
    attempt([&] { kelvo::rules::workdays::parse_workdays(s); });
    return 0;
}
