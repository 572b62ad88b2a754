/*
 * Locates the worklog's XLSX template: the path the caller gives, or else the one under the
 * templates directory.
 */
#include "kelvo/export/xlsx_worklog.h"

#include "kelvo/export/data_dir.h"
#include "kelvo/export/errors.h"

namespace kelvo::exports::xlsx_worklog {

std::filesystem::path default_template() {
    // Passing through u8string makes the path take the name as UTF-8, not in the platform's narrow
    // encoding.
    return templates_dir() / std::filesystem::path(std::u8string(TEMPLATE_NAME.begin(), TEMPLATE_NAME.end()));
}

// Placeholder until the writer lands: fails as a missing template would.
std::filesystem::path write(const app::model::CaseData&, const std::filesystem::path&,
                            const std::optional<std::filesystem::path>& template_path) {
    const auto tpl = template_path.value_or(default_template());
    throw MissingFileError("근무상황부 양식을 찾을 수 없습니다: " + path_text(tpl));
}

}  // namespace kelvo::exports::xlsx_worklog
