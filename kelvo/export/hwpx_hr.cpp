/*
 * Writes the employment contract and pledge of a case into a folder, under a name that begins with
 * the worker's. The name is checked before the folder is made, so a refused name leaves the disk
 * untouched.
 */
#include "kelvo/export/hwpx_hr.h"

#include "kelvo/export/hwpx.h"
#include "kelvo/text.h"

namespace kelvo::exports::hwpx_hr {

namespace {

// Text built from char8_t is read as UTF-8; a plain char string would go through the system's code
// page on Windows and garble Korean names.
std::filesystem::path utf8_path(const std::string& s) {
    return std::filesystem::path(std::u8string(s.begin(), s.end()));
}

}  // namespace

std::string pack_prefix(const app::model::CaseData& c) {
    const std::string prefix = c.name.empty() ? std::string("대체근로자") : c.name;
    for (char32_t ch : text::decode(prefix))
        if (ch < 32 || std::u32string_view(U"<>:\"/\\|?*").find(ch) != std::u32string_view::npos)
            throw ValidationError(std::string(FILE_NAME_MESSAGE));
    return prefix;
}

std::vector<std::filesystem::path> write_pack(const app::model::CaseData& c, const std::filesystem::path& folder) {
    const std::string prefix = pack_prefix(c);
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> written;
    written.push_back(hwpx::write(c, folder / utf8_path(prefix + "_근로계약서_서약서.hwpx")));
    return written;
}

}  // namespace kelvo::exports::hwpx_hr
