// Arbitrary bytes as the work-status log's template workbook: reading, filling and saving
// must never crash or hang; a refusal is one of the exporter's declared errors. The first
// byte chooses what the rest is: the whole workbook (0), or one part of our own form (its
// sheets, styles, workbook, relationships, content types...) put back into a valid ZIP, so
// that mutations reach the XML instead of stopping at the archive's checksums.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <filesystem>

#include "kelvo/atomic_file.h"
#include "kelvo/case/model.h"
#include "kelvo/case/standard_in_use.h"
#include "kelvo/export/errors.h"
#include "kelvo/export/worklog.h"
#include "kelvo/ooxml/zip_package.h"

namespace {

namespace fs = std::filesystem;

// Our form's parts, read once from its sources.
const kelvo::ooxml::zip_package::Package& form() {
    static const kelvo::ooxml::zip_package::Package pkg = [] {
        kelvo::ooxml::zip_package::Package p;
        const fs::path root = fs::path(KELVO_SOURCE_DIR) / "templates" / "xlsx" / fs::path(u8"근무상황부");
        for (const auto& f : fs::recursive_directory_iterator(root)) {
            if (!f.is_regular_file()) continue;
            kelvo::ooxml::zip_package::Entry e;
            const std::u8string name = f.path().lexically_relative(root).generic_u8string();
            e.name.assign(name.begin(), name.end());
            e.data = kelvo::read_file(f.path());
            e.method = 8;
            p.entries.push_back(std::move(e));
        }
        // In name order, so that the seeds (make fuzz) can name a part by its position.
        std::sort(p.entries.begin(), p.entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        return p;
    }();
    return pkg;
}

}  // namespace

// The shipped wage standard, read once before the first input.
[[maybe_unused]] static const bool kelvo_standard_installed = [] {
    kelvo::cases::standard_in_use::install_folder(std::filesystem::path(KELVO_SOURCE_DIR) / "standards");
    return true;
}();

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / ("kelvo_worklog_fuzz_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    static const kelvo::cases::Case contract = [] {
        kelvo::cases::model::CaseData c;
        c.name = "김하늘";
        c.start = "2026-02-27";  // three months, a copied sheet among them
        c.end = "2026-04-01";
        c.original_worker = "박서연";
        return kelvo::cases::typed(c);
    }();
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t part = data[0] % (form().entries.size() + 1);
    if (part == 0) {
        kelvo::write_file_atomically(dir / "form.xlsx", rest);
    } else {
        kelvo::ooxml::zip_package::Package pkg = form();
        pkg.entries[part - 1].data.assign(rest);
        kelvo::ooxml::zip_package::write(dir / "form.xlsx", pkg);
    }
    try {
        kelvo::exports::worklog::write(contract, dir / "log.xlsx", dir / "form.xlsx");
    } catch (const kelvo::exports::InvalidContentError&) {
    } catch (const kelvo::exports::MissingFileError&) {
    } catch (const kelvo::ValidationError&) {
    }
    return 0;
}
