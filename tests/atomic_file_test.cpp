// Replacing a user's file: permissions, symbolic links, messages, and telling whether two
// paths name one file.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "kelvo/atomic_file.h"

namespace {

namespace fs = std::filesystem;

// The temporary stream is destroyed at the end of the statement, so the file is closed before the
// next statement can look at it. An existing file is truncated; the parent folder must already be
// there.
void write_bytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// `stat` follows links, so for a link this gives the mode of the file it leads to.
unsigned mode_of(const fs::path& p) {
    // Zeroed first, so a failed `stat` yields mode 0, which no test here expects.
    struct stat st {};
    ::stat(p.c_str(), &st);
    // Drops the file-type bits that share `st_mode`; 07777 keeps the nine permission bits and the
    // set-id and sticky bits.
    return st.st_mode & 07777;
}

// Hidden entries are listed too, so a temporary file left behind makes a comparison fail. The set
// removes any dependence on directory order.
std::set<std::string> names(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

// A call that does not throw gives a text no test expects, so a missing error shows up as an
// ordinary mismatch.
std::string message_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// The umask belongs to the whole process, not to a test, so the fixture restores it along with
// removing the folder.
class AtomicFile : public ::testing::Test {
protected:
    fs::path dir;
    mode_t saved_umask = 0;
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests apart when several processes run them at once.
        dir = fs::temp_directory_path() / ("kelvo-atomic-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The umask can be read only by setting it, so a throwaway value goes in and the old one
        // comes back at once.
        saved_umask = ::umask(022);
        ::umask(saved_umask);
    }
    void TearDown() override {
        ::umask(saved_umask);
        // With an error code, a failed clean-up does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

TEST_F(AtomicFile, ReplacedFilesKeepTheirBitsNewFilesFollowTheUmask) {
    struct Case {
        mode_t umask;
        unsigned old_mode;  // 0: no old file
        unsigned expected;
    };
    // A new file gets 0666 less the umask: 0666 with 022 gives 0644, with 077 gives 0600. An old
    // 0664 must stay 0664 under 022, where a fresh file would end up as 0644.
    const Case cases[] = {{022, 0, 0644}, {002, 0, 0664}, {077, 0, 0600}, {022, 0664, 0664}, {077, 0640, 0640}, {022, 0600, 0600}};
    for (const auto& k : cases) {
        // The modes print in decimal here: 0664 appears as 436.
        SCOPED_TRACE(std::to_string(k.old_mode) + " umask " + std::to_string(k.umask));
        const fs::path target = dir / "case.json";
        // Without this, the file of the previous round would lend its mode to a case that wants no
        // old file.
        fs::remove(target);
        // The mode is set by `chmod` because creation is subject to the umask and `chmod` is not.
        if (k.old_mode) {
            write_bytes(target, "old");
            ::chmod(target.c_str(), k.old_mode);
        }
        ::umask(k.umask);
        // The case's umask is in force just for this call; the checks below run with the saved
        // one.
        kelvo::write_file_atomically(target, "new");
        ::umask(saved_umask);
        EXPECT_EQ(kelvo::read_file(target), "new");
        EXPECT_EQ(mode_of(target), k.expected);
    }
}

TEST_F(AtomicFile, ALinkStaysAndTheFileItPointsToIsReplaced) {
    fs::create_directory(dir / "real");
    write_bytes(dir / "real" / "case.json", "old");
    ::chmod((dir / "real" / "case.json").c_str(), 0664);
    // A relative target counts from the link's own folder, not from the current one, so resolving
    // it against the working directory would miss the file.
    fs::create_symlink(fs::path("real") / "case.json", dir / "link.json");      // relative
    fs::create_symlink(dir / "link.json", dir / "link-to-link.json");           // a chain
    fs::create_symlink(dir / "real" / "new.json", dir / "dangling.json");       // to a file not yet there
    kelvo::write_file_atomically(dir / "link-to-link.json", "new");
    kelvo::write_file_atomically(dir / "dangling.json", "made");
    // `is_symlink` looks at the entry itself. Renaming a new file over the link would have turned
    // it into a regular file.
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
    EXPECT_TRUE(fs::is_symlink(dir / "link-to-link.json"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.json"));
    EXPECT_EQ(kelvo::read_file(dir / "real" / "case.json"), "new");
    EXPECT_EQ(mode_of(dir / "real" / "case.json"), 0664u);
    EXPECT_EQ(kelvo::read_file(dir / "real" / "new.json"), "made");
    // The listing also shows that no temporary file stays beside the real targets.
    EXPECT_EQ(names(dir / "real"), (std::set<std::string>{"case.json", "new.json"}));
}

TEST_F(AtomicFile, MessagesAreKoreanAndNameThePath) {
    const fs::path missing = dir / "없는 폴더" / "case.json";
    EXPECT_EQ(message_of([&] { kelvo::write_file_atomically(missing, "x"); }), missing.string() + ": 저장하지 못했습니다 (없음)");
    EXPECT_EQ(message_of([&] { kelvo::read_file(dir / "없음.json"); }), (dir / "없음.json").string() + ": 파일을 열 수 없습니다 (없음)");
    // On POSIX a folder can be opened for reading and fails only at the read, yet the message must
    // be the one for a failed opening.
    EXPECT_EQ(message_of([&] { kelvo::read_file(dir); }), dir.string() + ": 파일을 열 수 없습니다 (폴더임)");
    fs::create_directory(dir / "folder.json");
    EXPECT_EQ(message_of([&] { kelvo::write_file_atomically(dir / "folder.json", "x"); }),
              (dir / "folder.json").string() + ": 저장하지 못했습니다 (폴더임)");

    const std::pair<std::errc, const char*> reasons[] = {
        {std::errc::permission_denied, "권한이 없음"},         {std::errc::no_space_on_device, "디스크 공간 부족"},
        {std::errc::text_file_busy, "다른 프로그램이 사용 중"}, {std::errc::read_only_file_system, "읽기 전용 저장장치"},
        {std::errc::is_a_directory, "폴더임"},                  {std::errc::no_such_file_or_directory, "없음"},
    };
    for (const auto& [code, text] : reasons) {
        // Each reason is tried in the generic and then the system category, so a lookup tied to
        // one category fails here.
        EXPECT_EQ(kelvo::reason_text(std::make_error_code(code)), text);
        EXPECT_EQ(kelvo::reason_text(std::error_code(static_cast<int>(code), std::system_category())), text);
    }
    // EPROTO is not in the table above and takes the fallback, which shows the bare number.
    EXPECT_EQ(kelvo::reason_text(std::error_code(EPROTO, std::system_category())), "시스템 오류 " + std::to_string(EPROTO));
}

TEST_F(AtomicFile, SameFileWhateverTheSpelling) {
    write_bytes(dir / "case.json", "x");
    // Same content as case.json, so comparing bytes would wrongly call them one file.
    write_bytes(dir / "other.json", "x");
    fs::create_directory(dir / "sub");
    fs::create_symlink(dir / "case.json", dir / "sub" / "link.json");
    // A hard link has a path of its own; only the file's identity, not a tidied path, shows that
    // it is the same file.
    fs::create_hard_link(dir / "case.json", dir / "hard.json");
    const fs::path here = fs::current_path();
    // The relative spellings below, such as "../case.json" and "link.json", count from this
    // folder.
    fs::current_path(dir / "sub");
    struct Case {
        fs::path a, b;
        bool same;
    };
    const Case cases[] = {
        {dir / "case.json", dir / "case.json", true},
        {dir / "case.json", "../case.json", true},
        {dir / "case.json", dir / "sub" / ".." / "." / "case.json", true},
        {dir / "case.json", "link.json", true},
        {dir / "case.json", dir / "hard.json", true},
        {dir / "case.json", dir / "other.json", false},
        {dir / "case.json", dir / "new.json", false},
        {dir / "new.json", "../new.json", true},  // neither exists: compared as spelled out
        {dir / "case.json", dir / "sub", false},
    };
    for (const auto& k : cases) EXPECT_EQ(kelvo::same_file(k.a, k.b), k.same) << k.a << " " << k.b;
    // The working directory is process-wide and must be left before TearDown removes the folder it
    // points to.
    fs::current_path(here);
}

// Six targets, the fourth a folder: nothing changes, nothing new remains.
TEST_F(AtomicFile, MovingAllOrNone) {
    std::vector<std::pair<fs::path, fs::path>> moves;
    // Targets 1, 3 and 5 hold old files, 2 and 6 do not exist, and 4 is a folder, so the failure
    // comes with both kinds of target before and after it.
    for (int i = 1; i <= 6; ++i) {
        const fs::path target = dir / ("doc" + std::to_string(i));
        if (i == 4) {
            fs::create_directory(target);
        } else if (i % 2) {
            write_bytes(target, "old" + std::to_string(i));
        }
        write_bytes(dir / (".new" + std::to_string(i)), "new" + std::to_string(i));
        moves.emplace_back(dir / (".new" + std::to_string(i)), target);
    }
    // No doc2 and no ".new" names: a failed call leaves no newly made target and also removes the
    // sources.
    const std::set<std::string> before = {"doc1", "doc3", "doc4", "doc5"};
    EXPECT_EQ(message_of([&] { kelvo::move_all_or_none(moves); }), (dir / "doc4").string() + ": 저장하지 못했습니다 (폴더임)");
    EXPECT_EQ(names(dir), before);
    for (int i : {1, 3, 5}) EXPECT_EQ(kelvo::read_file(dir / ("doc" + std::to_string(i))), "old" + std::to_string(i));

    fs::remove(dir / "doc4");
    ::chmod((dir / "doc3").c_str(), 0640);
    // The sources must be written again because the failed call removed them; doc4 is now an
    // ordinary new target.
    for (int i = 1; i <= 6; ++i) write_bytes(dir / (".new" + std::to_string(i)), "new" + std::to_string(i));
    kelvo::move_all_or_none(moves);
    EXPECT_EQ(names(dir), (std::set<std::string>{"doc1", "doc2", "doc3", "doc4", "doc5", "doc6"}));
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(kelvo::read_file(dir / ("doc" + std::to_string(i))), "new" + std::to_string(i));
    EXPECT_EQ(mode_of(dir / "doc3"), 0640u);
}

// Files written under a deferred flush are complete and in place; flushing names the first
// one that has gone, and an inner deferral keeps its files to itself.
TEST_F(AtomicFile, DeferredFlushWritesWholeFiles) {
    kelvo::DeferredFlush outer;
    {
        kelvo::DeferredFlush deferred;
        for (int i = 1; i <= 3; ++i)
            kelvo::write_file_atomically(dir / ("doc" + std::to_string(i)), std::string(100000, static_cast<char>('0' + i)));
        // Checked before the flush: deferring it must not delay the files' appearance under their
        // final names.
        EXPECT_EQ(names(dir), (std::set<std::string>{"doc1", "doc2", "doc3"}));
        deferred.flush();
        EXPECT_EQ(kelvo::read_file(dir / "doc2"), std::string(100000, '2'));

        // Written after a successful flush, so the same object must go on collecting files for the
        // next one.
        kelvo::write_file_atomically(dir / "doc4", "4");
        fs::remove(dir / "doc4");
        EXPECT_EQ(message_of([&] { deferred.flush(); }), (dir / "doc4").string() + ": 저장하지 못했습니다 (없음)");
    }
    // Were doc4 on the outer list as well, this call would throw and fail the test.
    outer.flush();  // nothing of the inner deferral's: doc4 is not missed
}

}  // namespace
