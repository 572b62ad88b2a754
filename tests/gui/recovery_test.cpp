// Autosave and recovery with a clock the test moves and locks it holds in memory: windows of
// one "machine" share the folder and the lock table; a window that ends uncleanly keeps its
// file but loses its lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include "kelvo/atomic_file.h"
#include "kelvo/gui/case_controller.h"
#include "kelvo/gui/recovery.h"

using namespace kelvo::gui;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

class FakeLocks : public recovery::Locks {
public:
    std::set<fs::path> held;
    bool hold(const fs::path& f) override { return held.insert(f).second; }
    void release(const fs::path& f) override { held.erase(f); }
    bool is_free(const fs::path& f) override { return !held.count(f); }
};

class RecoveryTest : public ::testing::Test {
protected:
    fs::path dir;
    FakeLocks locks;
    recovery::TimePoint now = std::chrono::system_clock::now();
    recovery::Clock clock = [this] { return now; };

    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("kelvo_recovery_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static Json typed(const char* name) {
        Json raw = page_values({});
        raw["name"] = name;
        raw["amounts"]["기본급"] = "214만";  // not a number yet: kept as typed
        return raw;
    }
    size_t files() const {
        size_t n = 0;
        for (auto& e : fs::directory_iterator(dir)) n += e.path().extension() == ".json";
        return n;
    }
};

}  // namespace

TEST_F(RecoveryTest, WrittenAfterTheIntervalOfUnsavedInputOnly) {
    recovery::Store store(dir, clock, locks);
    store.tick(typed("김하늘"), false, std::nullopt);
    now += 5min;
    store.tick(typed("김하늘"), true, std::nullopt);  // first seen unsaved
    now += 59s;
    store.tick(typed("김하늘"), true, std::nullopt);
    EXPECT_FALSE(fs::exists(store.own_file()));
    now += 1s;
    EXPECT_EQ(store.tick(typed("김하늘"), true, fs::path("/cases/김하늘.json")), std::nullopt);
    ASSERT_TRUE(fs::exists(store.own_file()));
    EXPECT_EQ(files(), 1u);
    // The next write comes one interval later, over the same file.
    now += 30s;
    store.tick(typed("박바다"), true, std::nullopt);
    EXPECT_NE(kelvo::read_file(store.own_file()).find("김하늘"), std::string::npos);
    now += 30s;
    store.tick(typed("박바다"), true, std::nullopt);
    EXPECT_NE(kelvo::read_file(store.own_file()).find("박바다"), std::string::npos);
    EXPECT_EQ(files(), 1u);
    // Saved: the file goes and nothing is written until input is unsaved for an interval again.
    store.discard();
    store.tick(typed("박바다"), false, std::nullopt);
    now += 10min;
    store.tick(typed("박바다"), true, std::nullopt);
    EXPECT_FALSE(fs::exists(store.own_file()));
}

TEST_F(RecoveryTest, OfferedAfterAnUncleanEndNeverWhileItsWindowRuns) {
    auto first = std::make_unique<recovery::Store>(dir, clock, locks);
    first->write(typed("김하늘"), fs::path("/cases/김하늘.json"));
    recovery::Store second(dir, clock, locks);
    EXPECT_TRUE(second.scan().entries.empty());  // the first window still runs
    second.write(typed("박바다"), std::nullopt);

    // The first window's program is killed: its file stays, its lock goes with it (the store
    // itself leaves its file where it is; only the lock would be released by its end).
    const fs::path left = first->own_file();
    locks.held.erase(left);
    first.reset();
    now += 1h;
    recovery::Store third(dir, clock, locks);
    const recovery::Found found = third.scan();
    ASSERT_EQ(found.entries.size(), 1u);
    const recovery::Entry& e = found.entries[0];
    EXPECT_EQ(e.file, left);
    EXPECT_EQ(e.case_path, fs::path("/cases/김하늘.json"));
    EXPECT_EQ(e.pages, typed("김하늘"));
    EXPECT_EQ(recovery::describe(e).rfind("김하늘.json (", 0), 0u);

    // 복구: the pages come back as unsaved input of that case file.
    CaseController ctl;
    const Outcome o = ctl.restore(e);
    EXPECT_EQ(o.pages, typed("김하늘"));
    EXPECT_FALSE(o.mark_saved);
    EXPECT_EQ(ctl.path(), fs::path("/cases/김하늘.json"));
    EXPECT_TRUE(ctl.has_changes(typed("김하늘")));
    third.remove(found.entries);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(second.own_file()));
}

TEST_F(RecoveryTest, DamagedFilesAreSetAsideAndOldOnesRemoved) {
    fs::create_directories(dir);
    std::ofstream(dir / "window-broken.json") << "{\"pages\": {\"name\": ";
    std::ofstream(dir / "window-wrong.json") << R"({"pages": [], "case_path": null, "saved": 0})";
    {
        recovery::Store old(dir, clock, locks);
        old.write(typed("오래된"), std::nullopt);
        fs::last_write_time(old.own_file(), std::chrono::file_clock::from_sys(now - 31 * 24h));
    }
    recovery::Store store(dir, clock, locks);
    const recovery::Found found = store.scan();
    EXPECT_TRUE(found.entries.empty());
    std::vector<std::string> damaged = found.damaged;
    std::sort(damaged.begin(), damaged.end());
    EXPECT_EQ(damaged, (std::vector<std::string>{"window-broken.json.damaged", "window-wrong.json.damaged"}));
    EXPECT_TRUE(fs::exists(dir / "window-broken.json.damaged"));
    EXPECT_EQ(files(), 0u);
    const std::string text = recovery::damaged_text(found.damaged, dir);
    EXPECT_NE(text.find("window-broken.json.damaged"), std::string::npos);
    // Set aside, they are kept and not reported again, until they too are older than 30 days.
    EXPECT_TRUE(store.scan().damaged.empty());
    now += 31 * 24h;
    store.scan();
    EXPECT_FALSE(fs::exists(dir / "window-broken.json.damaged"));
}
