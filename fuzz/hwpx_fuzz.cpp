// Arbitrary bytes as a form: first as a section, parsed and filled by every form writer
// (contract and the four HR forms) and written back; then as a whole template package,
// read and rewritten. A refusal must be one of the exporters' errors with its message;
// nothing may crash, leak or hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <filesystem>

#include "kelvo/case/model.h"
#include "kelvo/case/standard_in_use.h"
#include "kelvo/export/contract.h"
#include "kelvo/export/contract_detail.h"
#include "kelvo/export/errors.h"
#include "kelvo/export/hr_pack.h"
#include "kelvo/export/hr_pack_detail.h"
#include "kelvo/ooxml/hwpx_edit.h"
#include "kelvo/ooxml/zip_package.h"

namespace {

using kelvo::cases::model::CaseData;
namespace ex = kelvo::exports;

const kelvo::cases::Case& sample() {
    static const kelvo::cases::Case c = [] {
        CaseData c;
        c.name = "김하늘";
        c.job_type = "행정실무사";
        c.employer_org = "수원한빛초등학교";
        c.employer_kind = "학교장";
        c.signed_on = "2026-02-27";
        c.start = "2026-03-02";
        c.end = "2026-03-20";
        c.phone_mobile = "010-1234-5678";
        c.original_worker = "박서연";
        return kelvo::cases::typed(c);
    }();
    return c;
}

template <typename Fill>
void fill_section(std::string_view bytes, Fill fill) {
    try {
        auto doc = kelvo::ooxml::hwpx_edit::parse_section(bytes);
        if (!doc.root()) return;
        fill(doc.root());
        (void)kelvo::ooxml::hwpx_edit::dump_section(doc);
    } catch (const ex::InvalidContentError&) {
    } catch (const kelvo::ValidationError&) {
    }
}

}  // namespace

// The shipped wage standard, read once before the first input.
[[maybe_unused]] static const bool kelvo_standard_installed = [] {
    kelvo::cases::standard_in_use::install_folder(std::filesystem::path(KELVO_SOURCE_DIR) / "standards");
    return true;
}();

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const kelvo::cases::Case& c = sample();
    namespace d = ex::hr_pack::detail;
    try {
        (void)ex::contract::detail::build_section(bytes, c);
    } catch (const ex::InvalidContentError&) {
    } catch (const kelvo::ValidationError&) {
    }
    fill_section(bytes, [&](xmlNodePtr r) { d::fill_crime(r, c); });
    fill_section(bytes, [&](xmlNodePtr r) { d::fill_disqual(r, c); });
    fill_section(bytes, [&](xmlNodePtr r) { d::fill_checklist(r, c); });
    fill_section(bytes, [&](xmlNodePtr r) { d::fill_privacy(r, c); });
    try {
        const auto pkg = kelvo::ooxml::zip_package::from_bytes(bytes, "fuzz.hwpx");
        (void)kelvo::ooxml::hwpx_edit::section_of(pkg, "fuzz.hwpx");
        (void)kelvo::ooxml::zip_package::to_bytes(pkg);
    } catch (const ex::InvalidContentError&) {
    }
    return 0;
}
