/*
 * Fills the HR forms from their templates and writes the whole set of six documents for one case.
 * One table ties each document's file name suffix to its writer and template, and the file names
 * are built in that table's order, so a position in the list of targets is also a position in the
 * table. Four writers share detail::build, while the contract and the work log bring their own.
 * The set is written under temporary names, flushed together and only then moved to the final
 * names.
 */
#include "kelvo/export/hr_pack.h"
#include "kelvo/export/errors.h"
#include "kelvo/export/hr_pack_detail.h"

#include <random>
#include <system_error>

#include "kelvo/atomic_file.h"
#include "kelvo/data_dir.h"
#include "kelvo/export/contract.h"
#include "kelvo/export/office_name.h"
#include "kelvo/export/worklog.h"
#include "kelvo/ooxml/hwpx_edit.h"
#include "kelvo/paths.h"
#include "kelvo/text.h"

namespace kelvo::exports::hr_pack {

namespace fs = std::filesystem;
namespace hwpx_edit = ooxml::hwpx_edit;
namespace xml = ooxml::xml;
using cases::Case;
using cases::model::CaseData;

namespace {

// The given template, or the form's template in the program's templates folder, looked up
// at each use.
fs::path template_or_default(const std::optional<fs::path>& given, std::string_view name) {
    return given ? *given : templates_dir() / utf8_path(name);
}

}  // namespace

namespace detail {

fs::path build(const fs::path& template_path, const Fill& fill, std::string_view preview, const fs::path& target) {
    const auto pkg = hwpx_edit::read_shared_template(template_path);
    xml::Document doc = hwpx_edit::parse_section(hwpx_edit::section_of(*pkg, template_path));
    // The form's own texts name the office in use; the case's texts, put in after, stay as typed.
    office_name::rename_in(doc.root());
    // Runs before the target is touched: a fill that throws for a missing part or date leaves no
    // output from this function.
    fill(doc.root());
    return hwpx_edit::write_filled_hwpx(*pkg, target, hwpx_edit::dump_section(doc), preview);
}

}  // namespace detail

// An empty name falls back to a general word. The check runs on decoded characters, not bytes, and
// rejects control characters and those Windows forbids in file names: "A/B" throws instead of
// being altered.
std::string pack_prefix(const CaseData& c) {
    const std::string prefix = c.name.empty() ? std::string("대체근로자") : c.name;
    for (char32_t ch : text::decode(prefix))
        if (ch < 32 || std::u32string_view(U"<>:\"/\\|?*").find(ch) != std::u32string_view::npos)
            throw ValidationError(std::string(FILE_NAME_MESSAGE));
    return prefix;
}

// The lambda may capture the case by reference because build calls it before returning. The joined
// string is the package's preview text.
fs::path write_crime(const Case& c, const fs::path& path, const std::optional<fs::path>& template_path) {
    return detail::build(
        template_or_default(template_path, CRIME_TEMPLATE_NAME), [&](xmlNodePtr root) { detail::fill_crime(root, c); },
        "성범죄 경력 조회 동의서\n성명: " + c.raw().name + "\n기관: " + detail::institution(c) + "\n", path);
}

fs::path write_disqual(const Case& c, const fs::path& path, const std::optional<fs::path>& template_path) {
    return detail::build(
        template_or_default(template_path, DISQUAL_TEMPLATE_NAME), [&](xmlNodePtr root) { detail::fill_disqual(root, c); },
        "결격사유 부존재 확인서\n성명: " + c.raw().name + "\n직종: " + c.raw().job_type + "\n", path);
}

fs::path write_checklist(const Case& c, const fs::path& path, const std::optional<fs::path>& template_path) {
    return detail::build(template_or_default(template_path, CHECKLIST_TEMPLATE_NAME),
                         [&](xmlNodePtr root) { detail::fill_checklist(root, c); },
                         "취업제한 체크리스트\n성명: " + c.raw().name + "\n", path);
}

fs::path write_privacy(const Case& c, const fs::path& path, const std::optional<fs::path>& template_path) {
    return detail::build(
        template_or_default(template_path, PRIVACY_TEMPLATE_NAME), [&](xmlNodePtr root) { detail::fill_privacy(root, c); },
        "개인정보 수집·이용 동의서\n성명: " + c.raw().name + "\n기관: " + detail::institution(c) + "\n", path);
}

fs::path write_worklog(const Case& c, const fs::path& path, const std::optional<fs::path>& template_path) {
    return worklog::write(c, path, template_path);
}

namespace {

using Writer = fs::path (*)(const Case&, const fs::path&, const std::optional<fs::path>&);
// The writers are called through a plain function pointer, which carries no default arguments, so
// the template path must be passed each time.
struct Document {
    std::string_view suffix;
    Writer write;
    std::string_view template_name;
};
// The row order is the order of pack_file_names and of the returned paths; write_pack pairs rows
// and targets by index, so a new document needs just a row here.
const Document DOCUMENTS[] = {
    {"_근로계약서_서약서.hwpx", &contract::write, contract::TEMPLATE_NAME},
    {"_범죄전력조회동의서.hwpx", &write_crime, CRIME_TEMPLATE_NAME},
    {"_결격사유부존재확인서.hwpx", &write_disqual, DISQUAL_TEMPLATE_NAME},
    {"_취업제한체크리스트.hwpx", &write_checklist, CHECKLIST_TEMPLATE_NAME},
    {"_개인정보수집이용동의서.hwpx", &write_privacy, PRIVACY_TEMPLATE_NAME},
    {"_근무상황부.xlsx", &write_worklog, worklog::TEMPLATE_NAME},
};

}  // namespace

std::vector<std::string> pack_file_names(const CaseData& c) {
    const std::string prefix = pack_prefix(c);
    std::vector<std::string> names;
    for (const auto& d : DOCUMENTS) names.push_back(prefix + std::string(d.suffix));
    return names;
}

std::vector<fs::path> pack_paths(const CaseData& c, const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& name : pack_file_names(c)) out.push_back(folder / utf8_path(name));
    return out;
}

std::vector<fs::path> write_pack(const CaseData& c, const fs::path& folder, const std::optional<fs::path>& templates_folder) {
    // Called for its check alone: a name that cannot be part of a file name throws before the
    // folder is created.
    pack_paths(c, folder);
    create_folders(folder);
    return write_pack(cases::typed(c), folder, templates_folder);
}

std::vector<fs::path> write_pack(const Case& c, const fs::path& folder, const std::optional<fs::path>& templates_folder) {
    const std::vector<fs::path> targets = pack_paths(c.raw(), folder);
    // Only an explicit templates folder overrides each writer's own default.
    const auto from_folder = [&](std::string_view name) -> std::optional<fs::path> {
        // An empty optional makes each writer fall back to its own default template.
        if (!templates_folder) return std::nullopt;
        return *templates_folder / utf8_path(name);
    };
    create_folders(folder);
    // All six or none: each is written under a hidden name first, then all are put in place.
    const std::string hidden = ".~" + std::to_string(std::random_device{}()) + "~";
    std::vector<std::pair<fs::path, fs::path>> moves;
    try {
        // The six are forced to the device together, not one wait each.
        DeferredFlush deferred;
        for (size_t i = 0; i < targets.size(); ++i) {
            // The temporary file lies in the target's folder, so the final move stays on one
            // volume. The random number keeps it apart from the files of another run, and the
            // target's name with its extension follows it, as in ".~123~A_근무상황부.xlsx".
            const fs::path temp = folder / utf8_path(hidden + path_text(targets[i].filename()));
            try {
                DOCUMENTS[i].write(c, temp, from_folder(DOCUMENTS[i].template_name));
            } catch (const fs::filesystem_error& e) {
                // The caught error would name the temporary file; the new one names the target the
                // user knows.
                throw FileError("저장하지 못했습니다", targets[i], e.code());
            }
            // Recorded once the writer has returned, so the list holds finished files for the
            // flush lookup, the cleanup and the move.
            moves.emplace_back(temp, targets[i]);
        }
        try {
            // Must come before the moves, so that a document takes its final name only after its
            // content was flushed.
            deferred.flush();
        } catch (const fs::filesystem_error& e) {
            // A flush error carries a temporary path, which is mapped back to its target. An error
            // for any other path goes on unchanged.
            for (const auto& [temp, target] : moves)
                if (temp == e.path1()) throw FileError("저장하지 못했습니다", target, e.code());
            throw;
        }
    } catch (...) {
        // The error_code overload of remove does not throw on a failed deletion, so the first
        // exception is the one that reaches the caller.
        std::error_code ignored;
        for (const auto& m : moves) fs::remove(m.first, ignored);
        throw;
    }
    // Stands outside the try on purpose of order: the cleanup above covers writing and flushing,
    // and does not run for a failure during the moves.
    move_all_or_none(moves);
    return targets;
}

}  // namespace kelvo::exports::hr_pack
