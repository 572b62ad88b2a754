// The recent-files list, alone and as opening and saving keep it.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "kelvo/gui/case_controller.h"
#include "kelvo/gui/recent_files.h"
#include "kelvo/paths.h"

using namespace kelvo::gui;
namespace fs = std::filesystem;

TEST(RecentFiles, NewestFirstEachOnceAtMostEight) {
    RecentFiles r;
    for (int k = 1; k <= 10; ++k) r.add("/cases/" + std::to_string(k) + ".json");
    r.add("/cases/7.json");  // opened again: moves to the front, listed once
    std::vector<fs::path> want{"/cases/7.json"};
    for (int k : {10, 9, 8, 6, 5, 4, 3}) want.push_back("/cases/" + std::to_string(k) + ".json");
    EXPECT_EQ(r.entries(), want);
    // A stored list comes back in its order, cut to the limit, without empty entries.
    std::vector<fs::path> stored = want;
    stored.insert(stored.begin() + 2, fs::path());
    stored.push_back("/cases/old.json");
    EXPECT_EQ(RecentFiles(stored).entries(), want);
    r.remove("/cases/9.json");
    EXPECT_EQ(r.entries().size(), 7u);
    r.clear();
    EXPECT_TRUE(r.entries().empty());
}

TEST(RecentFiles, OpenAndSaveListTheirFileAMissingOneLeavesWithAMessage) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("kelvo_recent_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    CaseController ctl;
    const fs::path example = fs::path(KELVO_SOURCE_DIR) / "examples" / "daily-substitute-3weeks.json";
    ASSERT_TRUE(ctl.open(example).done);
    const Json raw = page_values(ctl.held());
    ASSERT_TRUE(ctl.save(raw, dir / "김하늘.json").done);
    EXPECT_EQ(ctl.recent().entries(), (std::vector<fs::path>{dir / "김하늘.json", example}));

    fs::rename(dir / "김하늘.json", dir / "다른이름.json");
    const Outcome o = ctl.open_recent(dir / "김하늘.json");
    EXPECT_FALSE(o.done);
    ASSERT_EQ(o.messages.size(), 1u);
    EXPECT_EQ(o.messages[0].severity, Severity::warning);
    EXPECT_NE(o.messages[0].text.find(kelvo::path_text(dir / "김하늘.json")), std::string::npos);
    EXPECT_EQ(ctl.recent().entries(), std::vector<fs::path>{example});
    EXPECT_EQ(ctl.path(), dir / "김하늘.json");  // the open case stays as it was
    EXPECT_TRUE(ctl.open_recent(dir / "다른이름.json").done);
    EXPECT_EQ(ctl.recent().entries().front(), dir / "다른이름.json");
    fs::remove_all(dir);
}
