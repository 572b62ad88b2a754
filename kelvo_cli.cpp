// kelvo: the headless command-line tool. Same calculation as the window, UTF-8 in and out.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelvo/app/model.h"
#include "kelvo/app/presenter.h"
#include "kelvo/app/standards_file.h"
#include "kelvo/calc.h"
#include "kelvo/cli_args.h"
#include "kelvo/export/hwpx.h"
#include "kelvo/export/hwpx_hr.h"
#include "kelvo/export/xlsx.h"
#include "kelvo/export/xlsx_worklog.h"
#include "kelvo/result_json.h"

namespace {

using kelvo::app::model::CaseData;

constexpr int EXIT_OK = 0;
constexpr int EXIT_PROBLEMS = 1;
constexpr int EXIT_UNREADABLE = 2;
constexpr int EXIT_USAGE = 64;

constexpr std::string_view USAGE =
    "usage: kelvo <command> CASE.json [arguments]\n"
    "\n"
    "commands:\n"
    "  report CASE.json              print the calculation report\n"
    "  check CASE.json               print each input problem on its own line\n"
    "  suggest CASE.json [DATE]      print the suggested standard monthly amounts (name, tab, won)\n"
    "  normalize CASE.json           print the case file as saving it would write it\n"
    "  weeks CASE.json               print the week numbers of the daily-rate part\n"
    "  result CASE.json              print the whole calculation result as JSON\n"
    "  export-contract CASE.json OUT.hwpx [TEMPLATE.hwpx]\n"
    "                                write the employment contract and pledge; print its path\n"
    "  export-xlsx CASE.json OUT.xlsx\n"
    "                                write the calculation workbook; print its path\n"
    "  export-worklog CASE.json OUT.xlsx\n"
    "                                write the monthly work-status log; print its path\n"
    "  export-hr CASE.json FOLDER    write the six documents of the HR pack into FOLDER;\n"
    "                                print their paths in pack order\n"
    "  standards                     list the wage-standard files in use and what they cover\n"
    "  standards check FILE          check a wage-standard file read after those in use\n"
    "  --version                     print the version\n"
    "  --help                        print this text\n"
    "\n"
    "exit status: 0 done; 1 the case has input problems (or no suggestion can be made);\n"
    "2 a file or argument cannot be read or converted; 64 wrong usage\n";

void out(std::string_view s) { std::fwrite(s.data(), 1, s.size(), stdout); }
void err(std::string_view s) { std::fwrite(s.data(), 1, s.size(), stderr); }

int usage() {
    err(USAGE);
    return EXIT_USAGE;
}

std::filesystem::path path_of(const std::string& arg) {
    return std::filesystem::path(std::u8string(arg.begin(), arg.end()));
}

// Like the window, an export calculates first and refuses a case with input problems,
// listing them as `check` does. Gives the exit status when the export cannot go on.
std::optional<int> load_for_export(const std::string& file, CaseData& c, kelvo::calc::CaseResult& result) {
    try {
        c = CaseData::load(path_of(file));
    } catch (const std::exception& e) {
        err(file + ": " + e.what() + "\n");
        return EXIT_UNREADABLE;
    }
    result = kelvo::calc::run(c);
    if (!result.ok()) {
        for (const auto& p : result.problems) out(p + "\n");
        return EXIT_PROBLEMS;
    }
    return std::nullopt;
}

std::string shown(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// Loads and calculates the case, then runs `write`, printing each path it returns.
template <typename Write>
int export_with(const std::string& case_file, Write write) {
    CaseData c;
    kelvo::calc::CaseResult result;
    if (auto status = load_for_export(case_file, c, result)) return *status;
    try {
        for (const auto& p : write(c, result)) out(shown(p) + "\n");
    } catch (const std::exception& e) {
        err(std::string(e.what()) + "\n");
        return EXIT_UNREADABLE;
    }
    return EXIT_OK;
}

using Paths = std::vector<std::filesystem::path>;

int export_command(const std::vector<std::string>& args) {
    namespace ex = kelvo::exports;
    const std::string& command = args[0];
    if (command == "export-contract")
        return export_with(args[1], [&](const CaseData& c, const auto&) {
            std::optional<std::filesystem::path> tmpl;
            if (args.size() == 4) tmpl = path_of(args[3]);
            return Paths{ex::hwpx::write(c, path_of(args[2]), tmpl)};
        });
    if (command == "export-xlsx")
        return export_with(args[1], [&](const CaseData& c, const auto& result) {
            return Paths{ex::xlsx::write(c, result, path_of(args[2]))};
        });
    if (command == "export-worklog")
        return export_with(args[1], [&](const CaseData& c, const auto&) {
            return Paths{ex::xlsx_worklog::write(c, path_of(args[2]))};
        });
    return export_with(args[1], [&](const CaseData& c, const auto&) {
        return ex::hwpx_hr::write_pack(c, path_of(args[2]));
    });
}

// `standards` and `standards check FILE`: the wage standard's files, listed or checked.
int standards_command(const std::vector<std::string>& args) {
    namespace sf = kelvo::app::standards_file;
    if (args.size() != 1 && (args.size() != 3 || args[1] != "check")) return usage();
    try {
        std::size_t first_user = 0;
        auto files = sf::files_in_use(first_user);
        if (args.size() == 3) {
            // The checked file comes last, after every file in use but itself.
            const std::filesystem::path file = path_of(args[2]);
            std::error_code ec;
            std::erase_if(files, [&](const auto& f) { return std::filesystem::equivalent(f, file, ec); });
            first_user = std::min(first_user, files.size());
            files.push_back(file);
        }
        out(sf::describe(sf::read(files, first_user).files) + "\n");
    } catch (const kelvo::ValidationError& e) {
        err(std::string(e.what()) + "\n");
        return EXIT_UNREADABLE;
    }
    return EXIT_OK;
}

// Nothing is calculated with a wage standard that could not be read whole.
std::optional<int> standard_unreadable() {
    const std::string& fault = kelvo::app::standards_file::load_at_start();
    if (fault.empty()) return std::nullopt;
    err(fault + "\n");
    return EXIT_UNREADABLE;
}

int run(const std::vector<std::string>& args) {
    if (args.empty()) return usage();
    const std::string& command = args[0];
    if (command == "--help" || command == "-h") {
        out(USAGE);
        return EXIT_OK;
    }
    if (command == "--version") {
        out("kelvo " + std::string(kelvo::app::model::APP_VERSION) + "\n");
        return EXIT_OK;
    }
    if (command == "standards") return standards_command(args);
    if (command.starts_with("export-")) {
        const bool known_export = command == "export-contract" || command == "export-xlsx" ||
                                  command == "export-worklog" || command == "export-hr";
        const size_t max_args = command == "export-contract" ? 4 : 3;
        if (!known_export || args.size() < 3 || args.size() > max_args) return usage();
        if (auto status = standard_unreadable()) return *status;
        return export_command(args);
    }
    const bool known = command == "report" || command == "check" || command == "suggest" || command == "normalize" ||
                       command == "weeks" || command == "result";
    if (!known) return usage();
    const size_t max_args = command == "suggest" ? 3 : 2;
    if (args.size() < 2 || args.size() > max_args) return usage();
    if (auto status = standard_unreadable()) return *status;

    CaseData c;
    std::optional<kelvo::Date> on;
    try {
        c = CaseData::load(path_of(args[1]));
        if (args.size() == 3) on = kelvo::app::model::parse_date(args[2]);
    } catch (const std::exception& e) {
        err(args[1] + ": " + e.what() + "\n");
        return EXIT_UNREADABLE;
    }

    if (command == "normalize") {
        out(c.to_json());
        out("\n");
        return EXIT_OK;
    }
    if (command == "check") {
        auto problems = c.problems();
        for (const auto& p : problems) out(p + "\n");
        return problems.empty() ? EXIT_OK : EXIT_PROBLEMS;
    }
    if (command == "suggest") {
        try {
            for (const auto& [name, value] : c.suggested_amounts(on)) out(name + "\t" + std::to_string(value) + "\n");
        } catch (const kelvo::ValidationError& e) {
            err(std::string(e.what()) + "\n");
            return EXIT_PROBLEMS;
        }
        return EXIT_OK;
    }

    const auto result = kelvo::calc::run(c);
    if (command == "report") {
        out(kelvo::app::presenter::render_result(c, result) + "\n");
    } else if (command == "result") {
        out(kelvo::calc::to_json(result).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
    } else if (command == "weeks") {
        if (result.ok()) out(kelvo::app::presenter::week_numbers_text(result) + "\n");
        for (const auto& p : result.problems) out(p + "\n");
    }
    return result.ok() ? EXIT_OK : EXIT_PROBLEMS;
}

}  // namespace

int main(int argc, char** argv) {
    kelvo::cli::use_utf8_console();
    const std::vector<std::string> args = kelvo::cli::utf8_arguments(argc, argv);
    try {
        return run(args);
    } catch (const std::exception& e) {
        // A computation that cannot be carried out (an amount beyond range) ends here.
        err(std::string(e.what()) + "\n");
        return EXIT_UNREADABLE;
    }
}
