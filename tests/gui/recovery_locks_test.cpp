// The recovery files' locks on disk. A program that ended leaves its locks behind: one beside a
// recovery file is free for recovery, one without its file is swept away; a running program's
// lock is neither.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <QLockFile>

#include "kelvo/gui/helpers.h"
#include "kelvo/gui/recovery_locks.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using kelvo::gui::window::FileLocks;

fs::path lock_of(const fs::path& file) {
    fs::path lock = file;
    lock += ".lock";
    return lock;
}

TEST(FileLocks, LocksOfEndedProgramsWithoutTheirFileAreRemoved) {
#ifdef _WIN32
    GTEST_SKIP() << "an ended program is played with fork";
#else
    const fs::path dir = fs::path(::testing::TempDir()) / ("kelvo_locks_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path ended = dir / "ended.json", ended_with_file = dir / "kept.json", running = dir / "running.json";
    std::ofstream(ended_with_file) << "{}";

    // Another program takes two locks and ends without letting them go.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (const fs::path& f : {ended, ended_with_file}) {
            auto* lock = new QLockFile(kelvo::gui::window::from_path(lock_of(f)));  // never released, as by a crash
            if (!lock->tryLock(0)) ::_exit(1);
        }
        ::_exit(0);  // no destructor runs: the lock files stay
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    FileLocks mine;
    ASSERT_TRUE(mine.hold(running));  // a running window, before its first recovery file
    FileLocks other;
    other.remove_orphans(dir);
    EXPECT_FALSE(fs::exists(lock_of(ended)));
    EXPECT_TRUE(fs::exists(lock_of(ended_with_file))) << "left for the recovery question";
    EXPECT_TRUE(fs::exists(lock_of(running)));
    EXPECT_FALSE(other.is_free(running));
    EXPECT_TRUE(other.is_free(ended_with_file));
    mine.release(running);
    EXPECT_FALSE(fs::exists(lock_of(running)));
    fs::remove_all(dir);
#endif
}

}  // namespace
