// kelvo: the headless command-line tool. Same calculation as the window, UTF-8 in and out.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "kelvo/app/model.h"
#include "kelvo/app/presenter.h"
#include "kelvo/calc.h"
#include "kelvo/export/hwpx.h"
#include "kelvo/export/xlsx.h"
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

int export_contract(const std::vector<std::string>& args) {
    CaseData c;
    kelvo::calc::CaseResult result;
    if (auto status = load_for_export(args[1], c, result)) return *status;
    try {
        std::optional<std::filesystem::path> tmpl;
        if (args.size() == 4) tmpl = path_of(args[3]);
        const auto written = kelvo::exports::hwpx::write(c, path_of(args[2]), tmpl);
        const std::u8string shown = written.u8string();
        out(std::string(shown.begin(), shown.end()) + "\n");
    } catch (const std::exception& e) {
        err(std::string(e.what()) + "\n");
        return EXIT_UNREADABLE;
    }
    return EXIT_OK;
}

int export_xlsx(const std::vector<std::string>& args) {
    CaseData c;
    kelvo::calc::CaseResult result;
    if (auto status = load_for_export(args[1], c, result)) return *status;
    try {
        const std::u8string shown = kelvo::exports::xlsx::write(c, result, path_of(args[2])).u8string();
        out(std::string(shown.begin(), shown.end()) + "\n");
    } catch (const std::exception& e) {
        err(std::string(e.what()) + "\n");
        return EXIT_UNREADABLE;
    }
    return EXIT_OK;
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
    if (command == "export-xlsx") return args.size() == 3 ? export_xlsx(args) : usage();
    const bool known = command == "report" || command == "check" || command == "suggest" || command == "normalize" ||
                       command == "weeks" || command == "result" || command == "export-contract";
    if (!known) return usage();
    const size_t min_args = command == "export-contract" ? 3 : 2;
    const size_t max_args = command == "suggest" ? 3 : command == "export-contract" ? 4 : 2;
    if (args.size() < min_args || args.size() > max_args) return usage();
    if (command == "export-contract") return export_contract(args);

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
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return run(args);
    } catch (const std::exception& e) {
        // A computation that cannot be carried out (an amount beyond range) ends here.
        err(std::string(e.what()) + "\n");
        return EXIT_UNREADABLE;
    }
}
