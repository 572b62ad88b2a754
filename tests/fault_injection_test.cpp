// What a failed write of a user's file leaves behind, for every writer: the previous file
// byte for byte and no temporary file. Faults: a read-only folder, a target that is a
// folder, a full disk, and a write that stops half-way.
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvo/case/model.h"
#include "kelvo/atomic_file.h"
#include "kelvo/case/calc.h"
#include "kelvo/export/contract.h"
#include "kelvo/export/hr_pack.h"
#include "kelvo/export/workbook.h"
#include "kelvo/export/worklog.h"
#include "kelvo/paths.h"
#include "tests/test_platform.h"

namespace {

namespace fs = std::filesystem;
using kelvo::utf8_path;
using kelvo::path_text;
using kelvo::cases::model::CaseData;
namespace ex = kelvo::exports;

// One document writer behind a common call, so a loop can put them all through the same fault.
// `name` labels the failures in SCOPED_TRACE.
struct Writer {
    std::string name;
    std::string file;  // the target's file name
    // Reports failure by throwing: the tests look for an exception and read no return value.
    std::function<void(const CaseData&, const fs::path&)> write;
};

// A row added here goes through the four looped tests below. File names must differ, because
// ReadOnlyFolder puts all the targets into one folder at once and compares the set of names.
const std::vector<Writer>& writers() {
    static const std::vector<Writer> all = {
        {"case file", "사례.json", [](const CaseData& c, const fs::path& p) { c.save(p); }},
        {"workbook", "인건비.xlsx",
         [](const CaseData& c, const fs::path& p) { ex::workbook::write(c, kelvo::calc::run(c), p); }},
        {"contract", "계약서.hwpx", [](const CaseData& c, const fs::path& p) { ex::contract::write(kelvo::cases::typed(c), p); }},
        {"work-status log", "근무상황부.xlsx",
         [](const CaseData& c, const fs::path& p) { ex::worklog::write(kelvo::cases::typed(c), p); }},
        {"criminal-record consent", "동의서.hwpx",
         [](const CaseData& c, const fs::path& p) { ex::hr_pack::write_crime(kelvo::cases::typed(c), p); }},
        {"disqualification confirmation", "확인서.hwpx",
         [](const CaseData& c, const fs::path& p) { ex::hr_pack::write_disqual(kelvo::cases::typed(c), p); }},
        {"employment-restriction checklist", "체크리스트.hwpx",
         [](const CaseData& c, const fs::path& p) { ex::hr_pack::write_checklist(kelvo::cases::typed(c), p); }},
        {"personal-data consent", "개인정보.hwpx",
         [](const CaseData& c, const fs::path& p) { ex::hr_pack::write_privacy(kelvo::cases::typed(c), p); }},
    };
    return all;
}

CaseData example() {
    return CaseData::load(fs::path(KELVO_SOURCE_DIR) / "examples" / "daily-substitute-3weeks.json");
}

// Plain text that is neither JSON nor a zip-based document, so a target that still equals it
// cannot hold a writer's output.
const std::string OLD = "이전 내용: 덮어쓰면 안 됩니다\n";

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the next step looks at it.
void write_bytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Lists one level, folders included. A set, because directory_iterator gives no particular order;
// path_text makes the names comparable with the UTF-8 literals in writers().
std::set<std::string> names(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(path_text(e.path().filename()));
    return out;
}

// Gives each test an empty folder and undoes, in TearDown, whatever the test did to it: the armed
// fault, the mount and the permissions.
class FaultInjection : public ::testing::Test {
protected:
    fs::path dir;
    // True while a tmpfs covers `dir`. TearDown unmounts by it, and ReadOnlyFolder chooses the
    // expected reason by it.
    bool mounted = false;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id together keep tests that run in parallel processes out of each
        // other's folders. A process id can come round again, so a leftover folder is removed
        // first.
        dir = fs::temp_directory_path() / ("kelvo-fault-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The fault is set through a free function, not held by the fixture, so it has to be
        // cleared here too in case a test ended before its own reset.
        kelvo::fault_injection::fail_writes_after(std::nullopt, 0);
        // Unmounting comes first: a mount point cannot be removed, and a file system mounted
        // read-only refuses the permission change.
        if (mounted) ::umount(dir.string().c_str());
        std::error_code ec;
        // ReadOnlyFolder takes the owner's write permission away, and without it the entries could
        // not be deleted. The error_code forms keep a failed cleanup from throwing.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    // A small memory file system on `dir` (root only); false where it cannot be mounted.
    bool mount_small_disk(const std::string& options) {
        // The mount hides whatever `dir` held before, so files a test needs must be written after
        // this call.
        mounted = ::mount("tmpfs", dir.string().c_str(), "tmpfs", 0, options.c_str()) == 0;
        return mounted;
    }

    // Runs `w` on the example into `target`, which holds OLD; the write must fail and
    // leave OLD and nothing else (besides `others`) in the folder.
    void expect_failure_keeps_old(const Writer& w, const fs::path& target, const std::set<std::string>& others = {}) {
        SCOPED_TRACE(w.name);
        // Loaded outside EXPECT_ANY_THROW, so that an example that cannot be read does not pass
        // for the expected failure of the writer.
        const CaseData c = example();
        EXPECT_ANY_THROW(w.write(c, target));
        std::set<std::string> expected = others;
        expected.insert(path_text(target.filename()));
        // Comparing the whole set catches both a lost target and a temporary file left beside it.
        EXPECT_EQ(names(target.parent_path()), expected);
        if (fs::is_regular_file(target)) {
            EXPECT_EQ(kelvo::read_file(target), OLD);
        }
    }
};

TEST_F(FaultInjection, WriteStoppedHalfWay) {
    for (const Writer& w : writers()) {
        const fs::path target = dir / utf8_path(w.file);
        write_bytes(target, OLD);
        // Half of what the writer would write: find the size with a first, good write.
        w.write(example(), dir / "size-probe");
        // Measured for each writer because their sizes differ: a probe of 10,001 bytes gives
        // 5,000, a point where data has gone out but the file is incomplete.
        const auto half = fs::file_size(dir / "size-probe") / 2;
        // The probe must go before the check, which accepts no name besides the target's.
        fs::remove(dir / "size-probe");
        kelvo::fault_injection::fail_writes_after(half, ENOSPC);
        expect_failure_keeps_old(w, target);
        // Disarmed before the next round, whose probe has to succeed.
        kelvo::fault_injection::fail_writes_after(std::nullopt, 0);
        fs::remove(target);
    }
}

TEST_F(FaultInjection, TargetIsAFolder) {
    for (const Writer& w : writers()) {
        const fs::path target = dir / utf8_path(w.file);
        fs::create_directory(target);
        // A file inside shows that the folder's contents survive, not just its name.
        write_bytes(target / utf8_path("안의 파일.txt"), OLD);
        SCOPED_TRACE(w.name);
        try {
            w.write(example(), target);
            ADD_FAILURE() << "written over a folder";
        } catch (const std::exception& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(path_text(target)), std::string::npos) << message;
            // The message has to give the full path and the reason, here that the target is a
            // folder.
            EXPECT_NE(message.find("(폴더임)"), std::string::npos) << message;
        }
        EXPECT_EQ(names(dir), std::set<std::string>{w.file});
        EXPECT_EQ(kelvo::read_file(target / utf8_path("안의 파일.txt")), OLD);
        fs::remove_all(target);
    }
}

TEST_F(FaultInjection, ReadOnlyFolder) {
    for (const Writer& w : writers()) write_bytes(dir / utf8_path(w.file), OLD);
    if (::geteuid() == 0) {
        // Root ignores permissions: a file system mounted read-only stands in.
        if (!mount_small_disk("size=1m")) GTEST_SKIP() << "cannot mount a file system here";
        // The files written above are now hidden under the mount, so they are written again while
        // it still accepts writes.
        for (const Writer& w : writers()) write_bytes(dir / utf8_path(w.file), OLD);
        // Remounting changes the flags of the existing mount and keeps its files.
        ASSERT_EQ(::mount("tmpfs", dir.string().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m"), 0);
    } else {
        // Read and execute let the test list the folder and open its files, while creating,
        // renaming or deleting entries is refused.
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    }
    // Nothing can be removed between rounds here, so the names of all writers are expected each
    // time.
    std::set<std::string> all;
    for (const Writer& w : writers()) all.insert(w.file);
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        try {
            w.write(example(), dir / utf8_path(w.file));
            ADD_FAILURE() << "written into a read-only folder";
        } catch (const std::exception& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(path_text(dir / utf8_path(w.file))), std::string::npos) << message;
            // The two set-ups fail for different reasons: a read-only mount, or a missing
            // permission.
            EXPECT_NE(message.find(mounted ? "(읽기 전용 저장장치)" : "(권한이 없음)"), std::string::npos) << message;
        }
        EXPECT_EQ(names(dir), all);
        EXPECT_EQ(kelvo::read_file(dir / utf8_path(w.file)), OLD);
    }
}

TEST_F(FaultInjection, FullDisk) {
    // The small mount is a precondition of the fill loop below, which runs until a write fails and
    // would otherwise use up the real disk.
    if (::geteuid() != 0 || !mount_small_disk("size=256k")) GTEST_SKIP() << "cannot mount a small file system here";
    for (const Writer& w : writers()) {
        const fs::path target = dir / utf8_path(w.file);
        write_bytes(target, OLD);
        // Fill the disk up to the last few blocks: the old file fits, a new one does not.
        {
            // The inner block closes the filler before the writer runs.
            std::ofstream filler(dir / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), block.size())) {
            }
        }
        expect_failure_keeps_old(w, target, {"filler"});
        // Frees the space so that the next writer's old file fits.
        fs::remove(dir / "filler");
        fs::remove(target);
    }
}

// A folder standing where the fourth document goes: none of the old documents changes and
// no new one remains, whether the folder held the pack before or not.
TEST_F(FaultInjection, HrPackIsWrittenWholeOrNotAtAll) {
    const CaseData c = example();
    const auto paths = ex::hr_pack::pack_paths(c, dir);
    ASSERT_EQ(paths.size(), 6u);
    // The fourth of six, so there are documents both before and after the one that cannot be
    // written.
    fs::create_directory(paths[3]);
    const std::string expected = path_text(paths[3]) + ": 저장하지 못했습니다 (폴더임)";
    try {
        ex::hr_pack::write_pack(c, dir);
        ADD_FAILURE() << "pack written over a folder";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), expected);
    }
    // The three documents ahead of the folder must not have stayed behind either.
    EXPECT_EQ(names(dir), std::set<std::string>{path_text(paths[3].filename())});

    // The index at the end makes each old file different, so contents that changed places would
    // show too.
    for (size_t i : {0, 1, 2, 4, 5}) write_bytes(paths[i], OLD + std::to_string(i));
    EXPECT_ANY_THROW(ex::hr_pack::write_pack(c, dir));
    // Five old files and the folder make six; a temporary file would be a seventh.
    EXPECT_EQ(names(dir).size(), 6u);
    for (size_t i : {0, 1, 2, 4, 5}) EXPECT_EQ(kelvo::read_file(paths[i]), OLD + std::to_string(i)) << paths[i];
}

TEST_F(FaultInjection, HrPackStoppedHalfWayKeepsTheFilesBefore) {
    const CaseData c = example();
    const auto first = ex::hr_pack::write_pack(c, dir);
    ASSERT_EQ(first.size(), 6u);
    std::vector<std::string> before;
    for (const auto& p : first) before.push_back(kelvo::read_file(p));
    // The pack already exists in full, so this stops an overwrite, with EIO where the
    // single-writer test uses ENOSPC.
    kelvo::fault_injection::fail_writes_after(100, EIO);
    EXPECT_ANY_THROW(ex::hr_pack::write_pack(c, dir));
    kelvo::fault_injection::fail_writes_after(std::nullopt, 0);
    EXPECT_EQ(names(dir).size(), 6u);
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(kelvo::read_file(first[i]), before[i]) << first[i];
}

}  // namespace
