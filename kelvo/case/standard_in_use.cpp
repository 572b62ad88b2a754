/*
 * The first call of load_at_start settles one outcome for the whole process, an error text or a
 * file list, which in_use and later calls then read.
 */
#include "kelvo/case/standard_in_use.h"

#include "kelvo/case/standards_folders.h"
#include "kelvo/rules/standard.h"

namespace kelvo::cases::standard_in_use {

namespace {

struct StartState {
    bool done = false;
    std::string error;
    std::vector<standards_file::FileSummary> files;
};

StartState& start_state() {
    static StartState s;
    return s;
}

}  // namespace

const std::string& load_at_start() {
    StartState& st = start_state();
    if (st.done) return st.error;
    // Set before the attempt, so a ValidationError is remembered and not retried.
    st.done = true;
    try {
        std::size_t first_user = 0;
        const auto files = standards_folders::files_in_use(first_user);
        standards_file::Loaded l = standards_file::read(files, first_user);
        // Installed before the summaries are stored, so in_use lists no file unless this returned.
        rules::standard::install(std::move(l.standard));
        st.files = std::move(l.files);
    } catch (const ValidationError& e) {
        st.error = e.what();
    }
    return st.error;
}

const std::vector<standards_file::FileSummary>& in_use() { return start_state().files; }

void install_folder(const std::filesystem::path& folder) {
    const auto files = standards_folders::json_files(folder);
    // An index past the last file marks none as the user's.
    rules::standard::install(standards_file::read(files, files.size()).standard);
}

}  // namespace kelvo::cases::standard_in_use
