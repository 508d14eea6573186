#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "PlantedFiles.h"
#include "platform/DirectoryLock.h"

using cocos2d::DirectoryLock;
namespace fs = std::filesystem;

namespace {

class DirectoryLockTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zq-lock-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    DirectoryLock::Result lockIn(DirectoryLock& lock)
    {
        int error = 0;
        return lock.lock(dir.string(), "game.lock", error);
    }

    fs::path dir;
};

// One holder at a time, in this process or another; a holder that is killed
// leaves the directory free.
TEST_F(DirectoryLockTest, OneHolderAtATimeAndADeadOneHoldsNothing)
{
    {
        DirectoryLock first;
        ASSERT_EQ(lockIn(first), DirectoryLock::Result::Locked);
        DirectoryLock second;
        EXPECT_EQ(lockIn(second), DirectoryLock::Result::InUse);
        EXPECT_FALSE(second.isLocked());
    }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        DirectoryLock lock;
        int error = 0;
        char answer = lock.lock(dir.string(), "game.lock", error) == DirectoryLock::Result::Locked ? 'y' : 'n';
        if (write(ready[1], &answer, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    EXPECT_EQ(answer, 'y') << "released when its holder went";

    DirectoryLock mine;
    EXPECT_EQ(lockIn(mine), DirectoryLock::Result::InUse) << "held by the other process";
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(lockIn(mine), DirectoryLock::Result::Locked) << "a killed holder holds nothing";
}

// The lock holds whatever becomes of the lock file meanwhile, and keeps out a
// holder that was there first and locks only the file (an older game).
TEST_F(DirectoryLockTest, HeldWhenTheLockFileGoesAndAgainstAHolderOfTheFileAlone)
{
    {
        DirectoryLock first;
        ASSERT_EQ(lockIn(first), DirectoryLock::Result::Locked);
        ASSERT_TRUE(fs::remove(dir / "game.lock"));
        DirectoryLock second;
        EXPECT_EQ(lockIn(second), DirectoryLock::Result::InUse) << "the lock file was removed";
        EXPECT_FALSE(fs::exists(dir / "game.lock")) << "a refused holder leaves the folder as it was";
    }
    const int older = ::open((dir / "game.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(older, 0);
    ASSERT_EQ(::flock(older, LOCK_EX | LOCK_NB), 0);
    DirectoryLock newer;
    EXPECT_EQ(lockIn(newer), DirectoryLock::Result::InUse) << "an older game holds the lock file";
    ::close(older);
    EXPECT_EQ(lockIn(newer), DirectoryLock::Result::Locked) << "and the folder is free once it has gone";
}

// What is planted at the lock file's name is never opened through: a link's
// target keeps its bytes, and a FIFO does not stop the program.
TEST_F(DirectoryLockTest, WhatIsNoLockFileIsRefusedAndLeftAlone)
{
    const std::string path = (dir / "game.lock").string();
    std::ofstream(dir / "target") << "not ours";
    std::vector<Planted> planted = plantedNonStores();
    planted.push_back({"link to a file", [this](const std::string& p) {
                           return ::symlink((dir / "target").c_str(), p.c_str()) == 0;
                       },
                       [this](const std::string& p) {
                           std::ifstream in(dir / "target");
                           return fs::is_symlink(p) && std::string(std::istreambuf_iterator<char>(in), {}) == "not ours";
                       }});
    for (const Planted& thing : planted) {
        if (std::string(thing.name) == "file past the size bound") continue;  // a lock file may be any size
        SCOPED_TRACE(thing.name);
        fs::remove_all(path);
        ASSERT_TRUE(thing.plant(path));
        const int result = runWithin(5, [this] {
            DirectoryLock lock;
            return lockIn(lock) == DirectoryLock::Result::Failed ? 0 : 1;
        });
        EXPECT_EQ(result, 0) << "-1: it blocked";
        EXPECT_TRUE(thing.intact(path));
    }
}

}  // namespace
