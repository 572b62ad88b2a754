// Many case files in one run: which files a folder gives, the row of each, and the order of
// the rows whatever the number of workers.
#include "kelvo/case/batch_report.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvo/case/model.h"
#include "kelvo/paths.h"

namespace {

namespace fs = std::filesystem;
namespace br = kelvo::cases::batch_report;

const fs::path EXAMPLES = fs::path(KELVO_SOURCE_DIR) / "examples";

// Gives each test a folder of its own, named after the test and process, and helpers that fill it.
class BatchReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("kelvo_batch_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        // A folder without permissions cannot be listed and so not emptied; the rights come back
        // first. In tests that make no such folder the error is ignored.
        fs::permissions(dir_ / "locked", fs::perms::owner_all, ignored);
        fs::remove_all(dir_, ignored);
    }
    // Makes missing parent folders and returns the full path, which the tests compare with the
    // entries they get back.
    fs::path file(const std::string& relative, const std::string& text) {
        const fs::path p = dir_ / kelvo::utf8_path(relative);
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // `copy_file` throws when the target exists, so each name can be used once per test.
    fs::path example(const std::string& name, const std::string& relative) {
        const fs::path p = dir_ / kelvo::utf8_path(relative);
        fs::create_directories(p.parent_path());
        fs::copy_file(EXAMPLES / (name + ".json"), p);
        return p;
    }
    fs::path dir_;
};

std::vector<fs::path> paths(const std::vector<br::Entry>& entries) {
    std::vector<fs::path> out;
    for (const auto& e : entries) {
        // Checked here because the error is dropped from the result. EXPECT, since ASSERT cannot
        // be used in a function that returns a value.
        EXPECT_EQ(e.error, "") << e.path;
        out.push_back(e.path);
    }
    return out;
}

TEST_F(BatchReportTest, FolderGivesItsJsonFilesSortedAndArgumentsKeepTheirOrder) {
    const fs::path b = file("root/b.json", "{}");
    const fs::path upper = file("root/a/Z.JSON", "{}");
    const fs::path deep = file("root/a/sub/c.json", "{}");
    file("root/a/notes.txt", "");
    // Its last extension is .bak, so it is not a case file.
    file("root/a.json.bak", "");
    fs::create_directories(dir_ / "root" / "empty");
    // It is not even created: a path named directly becomes an entry without a check that it
    // exists, and reading it fails later, if at all.
    const fs::path named = dir_ / "named.txt";  // a file named on its own is taken whatever its name
    // The named file stays first as given. Inside the folder the order is by path: a/Z.JSON before
    // a/sub/c.json, as capital Z sorts before small s, and both before b.json.
    EXPECT_EQ(paths(br::case_files({named, dir_ / "root"})), (std::vector<fs::path>{named, upper, deep, b}));
    EXPECT_EQ(paths(br::case_files({dir_ / "root" / "empty"})), std::vector<fs::path>{});
}

TEST_F(BatchReportTest, LinkedFoldersAreNotEnteredSoALoopEnds) {
    const fs::path real = file("root/x.json", "{}");
    try {
        // This link leads back to its own parent; entering it would go round without end.
        fs::create_directory_symlink(dir_ / "root", dir_ / "root" / "loop");
        // The name looks like a case file, but the link leads to a folder, so a check of the
        // extension alone would list it.
        fs::create_directory_symlink(dir_ / "root", dir_ / "root" / "folder.json");
        fs::create_symlink(real, dir_ / "root" / "y.json");
    } catch (const fs::filesystem_error&) {
        GTEST_SKIP() << "no symbolic links here";
    }
    // A link to a file counts; the links to the folder are passed over.
    EXPECT_EQ(paths(br::case_files({dir_ / "root"})), (std::vector<fs::path>{real, dir_ / "root" / "y.json"}));
}

TEST_F(BatchReportTest, UnreadableFolderIsAnEntryWithItsError) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    const fs::path ok = file("a.json", "{}");
    file("locked/b.json", "{}");
    fs::permissions(dir_ / "locked", fs::perms::none);
    const auto entries = br::case_files({dir_});
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (br::Entry{ok, ""}));
    EXPECT_EQ(entries[1], (br::Entry{dir_ / "locked", "폴더를 읽을 수 없습니다 (권한이 없음)"}));
    // `compute` must carry an entry's error into the last cell; there is no file to load.
    EXPECT_EQ(br::text_cells(br::compute(entries[1])),
              (std::vector<std::string>{kelvo::path_text(dir_ / "locked"), "", "", "", "", "", "", "폴더를 읽을 수 없습니다 (권한이 없음)"}));
}

// Each kind of file gives its row: a clean case its total, a case with problems their count
// and the first, a file that cannot be loaded the message `kelvo report` gives for it.
TEST_F(BatchReportTest, RowOfEachKindOfFile) {
    struct Case {
        fs::path path;
        std::vector<std::string> cells;
        bool clean;
    };
    // The first cell is left empty here, as it depends on the test's folder, and is filled in
    // below. The files are made while this list is built.
    const Case cases[] = {
        {example("daily-substitute-3weeks", "d.json"),
         {"", "김하늘", "행정실무사", "2026-03-02 ~ 2026-03-20", "1748960", "0", "", ""},
         true},
        {example("school-year-vacations", "s.json"),
         {"", "정민지", "초등보육전담사", "2026-03-02 ~ 2027-02-28", "26203560", "0", "", ""},
         true},
        {file("problems.json", "{}"),
         {"", "", "행정실무사", " ~ ", "", "3", "성명을 입력하세요", ""},
         false},
        {file("broken.json", R"({"name": )"), {"", "", "", "", "", "", "", "저장파일의 JSON 형식이 올바르지 않습니다 (1행 9열)"}, false},
        {file("value.json", R"({"daily_hours": "x"})"), {"", "", "", "", "", "", "", "daily_hours: 숫자를 입력하세요 ('x')"}, false},
        {dir_ / "missing.json", {"", "", "", "", "", "", "", "저장파일을 읽을 수 없습니다 (없음)"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.filename().string());
        const br::Row row = br::compute({c.path, ""});
        std::vector<std::string> expected = c.cells;
        expected[0] = kelvo::path_text(c.path);
        EXPECT_EQ(br::text_cells(row), expected);
        EXPECT_EQ(row.clean(), c.clean);
        // The same message as loading the file alone.
        if (!row.error.empty()) {
            // Loading must fail again here; if it succeeds, the row's error has no counterpart and
            // the test fails.
            try {
                kelvo::cases::model::CaseData::load(c.path);
                ADD_FAILURE() << "loads";
            } catch (const std::exception& e) {
                EXPECT_EQ(row.error, e.what());
            }
        }
    }
}

// Rows come in the files' order however the workers finish, with a window small enough
// that workers wait for the slow school-year case to be emitted.
TEST_F(BatchReportTest, RowsKeepTheFilesOrderWithManyWorkers) {
    std::vector<br::Entry> entries;
    const char* names[] = {"school-year-vacations", "daily-substitute-3weeks", "extension-switch", "part-time-cook-across-march"};
    // Every file with i % 7 == 3 (3, 10, ... 59: nine of the 60) is broken, so error rows mix with
    // computed ones; the rest rotate through the four examples.
    for (int i = 0; i < 60; ++i) {
        const std::string name = "f" + std::to_string(100 + i) + ".json";
        entries.push_back({i % 7 == 3 ? file(name, "[") : example(names[i % 4], name), ""});
    }
    std::vector<br::Row> expected;
    // The run with one worker is the reference for the parallel ones.
    br::run(entries, 1, [&](const br::Row& r) { expected.push_back(r); });
    ASSERT_EQ(expected.size(), entries.size());
    // Checks the reference itself; otherwise the comparisons below would just show that all runs
    // agree.
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(expected[i].file, kelvo::path_text(entries[i].path));
    // A window of 1 or 3 is smaller than the four workers and holds them back; 256 exceeds the 60
    // files and never fills.
    for (const std::size_t window : {1u, 3u, 256u}) {
        SCOPED_TRACE(window);
        std::vector<br::Row> rows;
        // The callback appends without a lock, so the test relies on rows being handed over one at
        // a time.
        br::run(entries, 4, [&](const br::Row& r) { rows.push_back(r); }, window);
        EXPECT_EQ(rows, expected);
    }
}

TEST_F(BatchReportTest, FailingEmitStopsTheWorkersAndIsPassedOn) {
    std::vector<br::Entry> entries(40, br::Entry{example("daily-substitute-3weeks", "d.json"), ""});
    int emitted = 0;
    // The fifth row throws while more files wait than the window of 4 admits. `run` must still
    // end, and with the callback's own exception.
    EXPECT_THROW(br::run(entries, 3, [&](const br::Row&) {
        if (++emitted == 5) throw std::runtime_error("full");
    }, 4), std::runtime_error);
    // Exactly five: after the throw the callback is not called again, even for rows already
    // computed.
    EXPECT_EQ(emitted, 5);
}

TEST(BatchReportText, TabSeparatedLineKeepsOneLinePerRow) {
    // Each tab or line-break character inside a cell becomes one space, so "\r\n" gives two. The
    // empty last cell still leaves its tab, which keeps the columns in place.
    EXPECT_EQ(br::tsv_line({"a", "b\tc", "d\r\ne", ""}), "a\tb c\td  e\t\n");
}

}  // namespace
