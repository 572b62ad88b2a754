// Arbitrary bytes as the work-status log's template workbook: reading, filling and saving
// must never crash or hang; a refusal is one of the exporter's declared errors.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "kelvo/app/model.h"
#include "kelvo/atomic_file.h"
#include "kelvo/export/errors.h"
#include "kelvo/export/xlsx_worklog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / ("kelvo_worklog_fuzz_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    static const kelvo::app::model::CaseData contract = [] {
        kelvo::app::model::CaseData c;
        c.name = "김하늘";
        c.start = "2026-02-27";  // three months, a copied sheet among them
        c.end = "2026-04-01";
        return c;
    }();
    kelvo::write_file_atomically(dir / "form.xlsx", std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        kelvo::exports::xlsx_worklog::write(contract, dir / "log.xlsx", dir / "form.xlsx");
    } catch (const kelvo::exports::InvalidContentError&) {
    } catch (const kelvo::exports::MissingFileError&) {
    } catch (const kelvo::ValidationError&) {
    }
    return 0;
}
