// kelvo: the headless command-line tool. Same calculation as the window, UTF-8 in and out.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelvo/case/model.h"
#include "kelvo/atomic_file.h"
#include "kelvo/case/batch_report.h"
#include "kelvo/export/summary_csv.h"
#include "kelvo/case/report.h"
#include "kelvo/case/standard_in_use.h"
#include "kelvo/case/standards_file.h"
#include "kelvo/case/standards_folders.h"
#include "kelvo/case/calc.h"
#include "kelvo/case/contract_checks.h"
#include "kelvo/case/typed_case.h"
#include "kelvo/cli/cli_args.h"
#include "kelvo/export/errors.h"
#include "kelvo/export/contract.h"
#include "kelvo/export/hr_pack.h"
#include "kelvo/export/summary_xlsx.h"
#include "kelvo/export/workbook.h"
#include "kelvo/export/worklog.h"
#include "kelvo/paths.h"
#include "kelvo/cli/progress_line.h"
#include "kelvo/text.h"
#include "kelvo/version.h"
#include "kelvo/case/result_json.h"

namespace {

using kelvo::cases::Case;
using kelvo::cases::model::CaseData;

constexpr int EXIT_OK = 0;
constexpr int EXIT_PROBLEMS = 1;
constexpr int EXIT_UNREADABLE = 2;
// The conventional EX_USAGE of sysexits.h, which lets a script tell a wrong command line from a
// case that cannot be read.
constexpr int EXIT_USAGE = 64;

// Goes to standard output for --help and to standard error after a wrong command line. It restates
// the commands, argument counts and exit statuses that run, batch_args and batch_command decide,
// so a change there has to be made here too.
constexpr std::string_view USAGE =
    "사용법: kelvo <명령> CASE.json [인수]\n"
    "\n"
    "명령:\n"
    "  report CASE.json              산정 결과 보고서를 출력합니다\n"
    "  check CASE.json               입력 확인 사항을 한 줄에 하나씩 출력합니다\n"
    "  suggest CASE.json [날짜]      기준 월액 제안을 출력합니다 (항목, 탭, 원)\n"
    "  normalize CASE.json           저장할 때 쓰일 저장파일 내용을 출력합니다\n"
    "  weeks CASE.json               일급제 구간의 주차 번호를 출력합니다\n"
    "  result CASE.json              산정 결과 전체를 JSON으로 출력합니다\n"
    "  export-contract CASE.json OUT.hwpx [TEMPLATE.hwpx]\n"
    "                                근로계약서·서약서를 쓰고 그 경로를 출력합니다\n"
    "  export-xlsx CASE.json OUT.xlsx\n"
    "                                인건비 산정 엑셀 파일을 쓰고 그 경로를 출력합니다\n"
    "  export-worklog CASE.json OUT.xlsx\n"
    "                                월별 근무상황부를 쓰고 그 경로를 출력합니다\n"
    "  export-hr CASE.json 폴더      인사서류 6종을 폴더에 쓰고 그 경로를 순서대로 출력합니다\n"
    "  batch-report 파일·폴더... [--out 요약.xlsx|요약.csv] [-j 개수]\n"
    "                                저장파일 여러 개를 한꺼번에 산정해 파일마다 한 줄로 요약합니다.\n"
    "                                폴더는 하위 폴더까지 .json 파일을 찾아 경로 순으로 넣습니다.\n"
    "                                열: 파일, 성명, 직종, 계약기간, 지급액 합계, 확인 필요 수,\n"
    "                                첫 확인 사항, 오류. --out이 없으면 탭으로 구분한 표(첫 줄은\n"
    "                                제목)를 출력하고, 있으면 그 파일을 쓰고 경로를 출력합니다.\n"
    "                                -j: 동시에 산정할 개수 (기본: 프로세서 수)\n"
    "  standards                     사용 중인 임금 기준 파일과 그 적용 범위를 출력합니다\n"
    "  standards check FILE          임금 기준 파일 하나를 검사합니다 (사용 중인 파일 다음에 읽은 것으로)\n"
    "  --version                     버전을 출력합니다\n"
    "  --help                        이 설명을 출력합니다\n"
    "\n"
    "종료 상태: 0 완료; 1 입력에 확인할 점이 있음 (또는 제안할 기준일이 없음);\n"
    "2 파일이나 인수를 읽거나 변환할 수 없음; 64 사용법이 틀림\n"
    "batch-report: 1 확인할 점이 있거나 읽거나 산정하지 못한 파일이 있음;\n"
    "2 저장파일을 찾지 못했거나 요약을 쓸 수 없음\n";

// Writing by length needs no terminating zero and leaves percent signs alone. A failed write stays
// recorded in the stream, where batch_command looks for it at its end.
void out(std::string_view s) { std::fwrite(s.data(), 1, s.size(), stdout); }
void err(std::string_view s) { std::fwrite(s.data(), 1, s.size(), stderr); }

int usage() {
    // Standard error keeps the help text out of output that is piped or redirected. Returning the
    // status lets callers end with `return usage()`.
    err(USAGE);
    return EXIT_USAGE;
}

int unknown_command(const std::string& command) {
    err("알 수 없는 명령: " + command + "\n");
    return usage();
}

// A path's extension in ASCII lower case: ".xlsx" for "요약.XLSX".
std::string lower_suffix(const std::filesystem::path& p) {
    std::string suffix = kelvo::path_text(p.extension());
    // Only the bytes A to Z change, whatever the locale, so the bytes of Korean UTF-8 characters
    // pass through unaltered. A file named just ".xlsx" has no extension for std::filesystem and
    // gives an empty string.
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; });
    return suffix;
}

// An export's target must be a file of the kind written (the HR pack's is a folder).
std::optional<int> wrong_target(const std::string& command, const std::string& target) {
    // Every other command name falls to .xlsx, so run rejects unknown exports before it asks here.
    const std::string_view wanted = command == "export-contract" ? ".hwpx"
                                    : command == "export-hr"     ? ""
                                                                 : ".xlsx";
    // "out.XLSX" passes for export-xlsx, while "out.xls" ends with the usage status before the
    // case file is even opened.
    if (wanted.empty() || lower_suffix(kelvo::utf8_path(target)) == wanted) return std::nullopt;
    err(target + ": 내보낼 파일의 확장자는 " + std::string(wanted) + "여야 합니다\n");
    return EXIT_USAGE;
}

// What to look at before the contract is signed; the documents are written all the same.
void tell_contract_checks(const Case& c) {
    // Sent to standard error, because standard output carries the paths of the written files.
    for (const auto& w : kelvo::cases::contract_checks::warnings(c)) err("확인: " + w + "\n");
}

// Like the window, an export refuses a case with input problems, listing them as `check`
// does, and calculates first. Gives the exit status when the export cannot go on.
std::optional<int> load_for_export(const std::string& file, std::optional<Case>& c, kelvo::calc::CaseResult& result) {
    // On success `c` is filled and `result` belongs to it; when a status is returned, neither may
    // be used. Only loading is guarded by the try block: an exception from interpreting or
    // calculating travels on to main.
    CaseData raw;
    try {
        raw = CaseData::load(kelvo::utf8_path(file));
    } catch (const std::exception& e) {
        err(file + ": " + e.what() + "\n");
        return EXIT_UNREADABLE;
    }
    kelvo::cases::Interpretation interpreted = kelvo::cases::interpret(raw);
    if (!interpreted.typed) {
        // These are findings about the input and not a failure to read it, hence standard output
        // and status 1, in contrast to the load error above.
        for (const auto& p : interpreted.problems) out(p + "\n");
        return EXIT_PROBLEMS;
    }
    c = std::move(interpreted.typed);
    result = kelvo::calc::run(*c);
    return std::nullopt;
}

using Paths = std::vector<std::filesystem::path>;

// Loads and calculates the case, then runs `write`, printing each path it returns. Nothing
// is written when one of the paths `outputs` gives is the case file itself.
template <typename Outputs, typename Write>
int export_with(const std::string& case_file, Outputs outputs, Write write) {
    std::optional<Case> c;
    kelvo::calc::CaseResult result;
    // From here on `c` holds a value, so the dereferences below are valid.
    if (auto status = load_for_export(case_file, c, result)) return *status;
    try {
        // The paths are worked out from the typed case and compared before `write` runs;
        // afterwards the case file could already be overwritten.
        kelvo::exports::refuse_case_file(kelvo::utf8_path(case_file), outputs(*c));
        // `write` returns its whole list before the loop starts, so a write that throws prints no
        // path at all.
        for (const auto& p : write(*c, result)) out(kelvo::path_text(p) + "\n");
    } catch (const std::exception& e) {
        err(std::string(e.what()) + "\n");
        return EXIT_UNREADABLE;
    }
    return EXIT_OK;
}

int export_command(const std::vector<std::string>& args) {
    namespace ex = kelvo::exports;
    const std::string& command = args[0];
    // For the single-file exports the target is the third argument as given. The lambdas here hold
    // `args` by reference and rely on run having checked that there are at least three.
    const auto named = [&](const Case&) { return Paths{kelvo::utf8_path(args[2])}; };
    if (command == "export-contract")
        return export_with(args[1], named, [&](const Case& c, const auto&) {
            tell_contract_checks(c);
            std::optional<std::filesystem::path> tmpl;
            // A fourth argument gets past run only for export-contract. Without it `tmpl` stays
            // empty.
            if (args.size() == 4) tmpl = kelvo::utf8_path(args[3]);
            return Paths{ex::contract::write(c, kelvo::utf8_path(args[2]), tmpl)};
        });
    if (command == "export-xlsx")
        return export_with(args[1], named, [&](const Case& c, const auto& result) {
            return Paths{ex::workbook::write(c, result, kelvo::utf8_path(args[2]))};
        });
    if (command == "export-worklog")
        return export_with(args[1], named, [&](const Case& c, const auto&) {
            return Paths{ex::worklog::write(c, kelvo::utf8_path(args[2]))};
        });
    // What remains is export-hr, since run lets no other name through. Its file names depend on
    // the case, so they are listed first for the comparison with the case file and then written.
    const auto pack = [&](const Case& c) { return ex::hr_pack::pack_paths(c.raw(), kelvo::utf8_path(args[2])); };
    return export_with(args[1], pack, [&](const Case& c, const auto&) {
        tell_contract_checks(c);
        return ex::hr_pack::write_pack(c, kelvo::utf8_path(args[2]));
    });
}

// `standards` and `standards check FILE`: the wage standard's files, listed or checked.
int standards_command(const std::vector<std::string>& args) {
    namespace sf = kelvo::cases::standards_file;
    // Accepts `standards` alone or `standards check FILE`; `standards check` without a file is a
    // usage error.
    if (args.size() != 1 && (args.size() != 3 || args[1] != "check")) return usage();
    try {
        std::size_t first_user = 0;
        auto files = kelvo::cases::standards_folders::files_in_use(first_user);
        if (args.size() == 3) {
            // The checked file comes last, after every file in use but itself.
            const std::filesystem::path file = kelvo::utf8_path(args[2]);
            // A file already in use would otherwise be read twice, once in its own place and once
            // at the end.
            std::erase_if(files, [&](const auto& f) { return kelvo::same_file(f, file); });
            // Erasing can leave first_user past the end of the list. With two files and first_user
            // 2, checking one of them leaves one file, so first_user becomes 1, the position the
            // checked file takes next.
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
    // An empty text means that loading succeeded. Callers ask only after checking the arguments,
    // so a wrong command line is told as such even when the standard is unreadable.
    const std::string& fault = kelvo::cases::standard_in_use::load_at_start();
    if (fault.empty()) return std::nullopt;
    err(fault + "\n");
    return EXIT_UNREADABLE;
}

// Filled in by batch_args. The suffix is set only together with a target, and the thread count
// keeps its default unless -j is given.
struct BatchArgs {
    std::vector<std::filesystem::path> inputs;
    std::optional<std::filesystem::path> target;  // --out
    std::string suffix;                           // of the target, in lower case
    unsigned threads = kelvo::cases::batch_report::default_threads();
};

// The arguments of `batch-report`, or the exit status of a usage error (already told).
std::optional<int> batch_args(const std::vector<std::string>& args, BatchArgs& b) {
    // After `--` every argument is an input, even one that begins with a hyphen.
    bool options_done = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A single "-" counts as an input path like any other name.
        if (options_done || a == "-" || !a.starts_with("-")) {
            b.inputs.push_back(kelvo::utf8_path(a));
        } else if (a == "--") {
            options_done = true;
        } else if ((a == "--out" && !b.target) || a == "-j") {
            if (i + 1 == args.size()) return usage();
            // Moves the index past the value, so the loop does not take it for an input.
            const std::string& value = args[++i];
            if (a == "--out") {
                b.target = kelvo::utf8_path(value);
                continue;
            }
            // At most three digits reach stoi, which therefore cannot overflow or meet other
            // characters. "4x" and "1000" become 0 and "300" stays 300, and the range test below
            // refuses all of them with one message.
            const bool digits = !value.empty() && value.size() <= 3 &&
                                std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
            b.threads = digits ? static_cast<unsigned>(std::stoi(value)) : 0;
            if (b.threads < 1 || b.threads > 256) {
                err("-j " + value + ": 동시에 산정할 개수는 1부터 256까지의 정수여야 합니다\n");
                return EXIT_USAGE;
            }
        } else {
            return usage();
        }
    }
    // Options alone name nothing to calculate.
    if (b.inputs.empty()) return usage();
    if (!b.target) return std::nullopt;
    b.suffix = lower_suffix(*b.target);
    if (b.suffix != ".xlsx" && b.suffix != ".csv") {
        err(kelvo::path_text(*b.target) + ": 요약 파일은 .xlsx 또는 .csv 파일이어야 합니다\n");
        return EXIT_USAGE;
    }
    return std::nullopt;
}

// `batch-report`: every case file named, or found in the folders named, computed on every
// processor; one summary row each, in the files' order, on standard output or into --out.
int batch_command(const std::vector<std::string>& args) {
    namespace br = kelvo::cases::batch_report;
    BatchArgs b;
    // Usage errors come first, then the wage standard, and only then are the folders searched.
    if (auto status = batch_args(args, b)) return *status;
    if (auto status = standard_unreadable()) return *status;

    const std::vector<br::Entry> entries = br::case_files(b.inputs);
    if (entries.empty()) {
        std::vector<std::string> named;
        for (const auto& p : b.inputs) named.push_back(kelvo::path_text(p));
        err(kelvo::text::join(named, ", ") + ": 저장파일(.json)을 찾지 못했습니다\n");
        return EXIT_UNREADABLE;
    }
    // With rows on the same terminal a progress line would only break them up.
    kelvo::cli::ProgressLine progress(stderr, entries.size(),
                                      kelvo::cli::is_terminal(stderr) && (b.target || !kelvo::cli::is_terminal(stdout)));
    // Both variables are changed by the row callback without a lock, so that callback must not run
    // on two threads at once.
    bool all_clean = true;
    std::size_t done = 0;
    // Hands rows to whichever `add` it is given, so the table on standard output, the CSV file and
    // the workbook share one calculation. A row counts as done only after `add` has returned, and
    // a single row that is not clean settles the final status.
    const auto produce = [&](const std::function<void(const br::Row&)>& add) {
        br::run(entries, b.threads, [&](const br::Row& row) {
            add(row);
            all_clean = all_clean && row.clean();
            progress.update(++done);
        });
    };
    try {
        if (!b.target) {
            // The header goes out before the first calculation starts.
            out(br::tsv_line(std::vector<std::string>(std::begin(br::HEADERS), std::end(br::HEADERS))));
            produce([](const br::Row& row) { out(br::tsv_line(br::text_cells(row))); });
        } else {
            // A file named on its own is never overwritten by the summary.
            for (const auto& input : b.inputs) {
                std::error_code ec;
                // Folders are skipped, as they are not case files themselves. The error_code
                // overload does not throw: a path that cannot be examined counts as no folder and
                // is compared with the target like a file.
                if (!std::filesystem::is_directory(input, ec)) kelvo::exports::refuse_case_file(input, {*b.target});
            }
            if (b.suffix == ".csv")
                kelvo::exports::summary_csv::write(*b.target, produce);
            else
                kelvo::exports::summary_xlsx::write(*b.target, produce);
        }
    } catch (const std::exception& e) {
        // The progress line also uses standard error, so it is ended before the message is
        // written.
        progress.finish();
        err(std::string(e.what()) + "\n");
        return EXIT_UNREADABLE;
    }
    progress.finish();
    // Reached only when the writer returned without an exception, so the printed path names a
    // finished summary.
    if (b.target) out(kelvo::path_text(*b.target) + "\n");
    // Output is buffered, so a full disk or closed pipe may show only at the flush; ferror catches
    // a write that failed earlier. Without this test a truncated table could end with status 0.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        err("표준 출력에 쓸 수 없습니다\n");
        return EXIT_UNREADABLE;
    }
    return all_clean ? EXIT_OK : EXIT_PROBLEMS;
}

// The reference day argument of `suggest`, or the exit status of its refusal (already told).
std::optional<int> reference_day(const std::string& arg, std::optional<kelvo::Date>& on) {
    try {
        on = kelvo::cases::model::parse_date(arg);
    } catch (const std::exception& e) {
        err("기준일 인수: " + std::string(e.what()) + "\n");
        return EXIT_UNREADABLE;
    }
    // The pay tables answer for any day, but a far one is a typing slip, as in the contract.
    if (on && (kelvo::year_of(*on) < 1900 || kelvo::year_of(*on) > 2100)) {
        err("기준일 인수: 1900년부터 2100년 사이의 날짜로 입력하세요 (" + kelvo::text::quoted(kelvo::text::trim(arg)) +
            ")\n");
        return EXIT_UNREADABLE;
    }
    return std::nullopt;
}

int run(const std::vector<std::string>& args) {
    // Checks run from cheap to costly: command name, argument count, export target, wage standard,
    // case file. The first that fails decides the message and the status.
    if (args.empty()) return usage();
    const std::string& command = args[0];
    // Help and version answer before the wage standard is loaded, so they work even when it cannot
    // be read. Further arguments are ignored.
    if (command == "--help" || command == "-h") {
        out(USAGE);
        return EXIT_OK;
    }
    if (command == "--version") {
        out("kelvo " + std::string(kelvo::APP_VERSION) + "\n");
        return EXIT_OK;
    }
    // Not preceded by standard_unreadable, because this command reads the standard's files itself
    // and reports their errors.
    if (command == "standards") return standards_command(args);
    if (command == "batch-report") return batch_command(args);
    if (command.starts_with("export-")) {
        const bool known_export = command == "export-contract" || command == "export-xlsx" ||
                                  command == "export-worklog" || command == "export-hr";
        // The counts include the command name: export-contract may have a template as its fourth
        // entry, the others stop at the target.
        const size_t max_args = command == "export-contract" ? 4 : 3;
        // Tested before the count, so a misspelt export is reported as unknown however many
        // arguments follow it.
        if (!known_export) return unknown_command(command);
        if (args.size() < 3 || args.size() > max_args) return usage();
        if (auto status = wrong_target(command, args[2])) return *status;
        if (auto status = standard_unreadable()) return *status;
        return export_command(args);
    }
    const bool known = command == "report" || command == "check" || command == "suggest" || command == "normalize" ||
                       command == "weeks" || command == "result";
    if (!known) return unknown_command(command);
    // Only suggest takes a further argument, its reference day.
    const size_t max_args = command == "suggest" ? 3 : 2;
    if (args.size() < 2 || args.size() > max_args) return usage();
    if (auto status = standard_unreadable()) return *status;

    CaseData c;
    std::optional<kelvo::Date> on;
    try {
        c = CaseData::load(kelvo::utf8_path(args[1]));
    } catch (const std::exception& e) {
        err(args[1] + ": " + e.what() + "\n");
        return EXIT_UNREADABLE;
    }
    // The count was checked above, so three entries mean suggest.
    if (args.size() == 3)
        if (auto status = reference_day(args[2], on)) return *status;

    // Works on the loaded data without interpreting it, so a case with input problems is still
    // written out and ends with status 0.
    if (command == "normalize") {
        out(c.to_json());
        out("\n");
        return EXIT_OK;
    }
    // Lists the input problems without calculating anything.
    if (command == "check") {
        auto problems = c.problems();
        for (const auto& p : problems) out(p + "\n");
        return problems.empty() ? EXIT_OK : EXIT_PROBLEMS;
    }
    if (command == "suggest") {
        try {
            for (const auto& [name, value] : c.suggested_amounts(on)) out(name + "\t" + std::to_string(value) + "\n");
        } catch (const kelvo::ValidationError& e) {
            // A refusal here concerns the content of the case, hence status 1 and not the status
            // for unreadable input.
            err(std::string(e.what()) + "\n");
            return EXIT_PROBLEMS;
        }
        return EXIT_OK;
    }

    // The remaining commands, report, result and weeks, need the interpreted case. Either `typed`
    // holds a value and is calculated, or its problems are copied into an otherwise empty result,
    // so that the code below prints and judges one object in both situations.
    const auto interpreted = kelvo::cases::interpret(c);
    kelvo::calc::CaseResult result;
    if (interpreted.typed) result = kelvo::calc::run(*interpreted.typed);
    else result.problems = interpreted.problems;
    if (command == "report") {
        out((interpreted.typed ? kelvo::cases::report::render_result(*interpreted.typed, result)
                               : kelvo::cases::report::render_problems(result.problems)) +
            "\n");
    } else if (command == "result") {
        out(kelvo::calc::to_json(result).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
    } else if (command == "weeks") {
        // Week numbers need a successful calculation, but the problems are printed either way.
        if (result.ok()) out(kelvo::cases::report::week_numbers_text(result) + "\n");
        for (const auto& p : result.problems) out(p + "\n");
    }
    return result.ok() ? EXIT_OK : EXIT_PROBLEMS;
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before anything is printed, since the messages are Korean text in UTF-8.
    kelvo::cli::use_utf8_console();
    // The list leaves out the program name: run takes its first entry as the command.
    const std::vector<std::string> args = kelvo::cli::utf8_arguments(argc, argv);
    try {
        return run(args);
    } catch (const std::bad_alloc&) {
        err("메모리가 부족합니다\n");
        return EXIT_UNREADABLE;
    } catch (const std::exception& e) {
        // A computation that cannot be carried out (an amount beyond range) ends here.
        err(std::string(e.what()) + "\n");
        return EXIT_UNREADABLE;
    }
}
