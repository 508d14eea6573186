#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "PlantedFiles.h"
#include "RunAsNobody.h"
#include "platform/UserDefault.h"
#include "testing/WriteFault.h"

using cocos2d::UserDefault;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<fs::path> corruptCopies(const fs::path& dir)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Each test gets its own store file in a scratch directory; "restart" drops
// what is in memory, as a new run of the program would.
class UserDefaultTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zq-store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        file = dir / "UserDefault.xml";
        UserDefault::setFilePath(dir.string());
    }
    void TearDown() override
    {
        UserDefault::reset();
        UserDefault::setFilePath("");
        fs::remove_all(dir);
    }
    UserDefault* restart()
    {
        UserDefault::reset();
        return UserDefault::getInstance();
    }
    // Starting on a store it may not read: the game runs on defaults, keeps
    // what it is given in memory, and its flush reports that nothing was
    // saved, without telling the save observer of a write (none was tried).
    // 0 when all of that holds, else the step that failed.
    int playsOnDefaultsWithoutSaving()
    {
        UserDefault* store = restart();
        if (store->getIntegerForKey("LeftCoins_Number", -1) != -1) return 1;
        store->setIntegerForKey("LeftCoins_Number", 7);
        int told = 0;
        UserDefault::setSaveObserver([&told](bool) { ++told; });
        if (store->flush()) return 2;
        UserDefault::setSaveObserver(nullptr);
        if (store->getIntegerForKey("LeftCoins_Number", -1) != 7) return 3;
        if (told != 0) return 4;
        UserDefault::destroyInstance();
        return 0;
    }

    fs::path dir;
    fs::path file;
};

TEST_F(UserDefaultTest, DirectoryPathMeansStoreFileInside)
{
    EXPECT_EQ(UserDefault::getFilePath(), file.string());
    UserDefault::setFilePath((dir / "other.xml").string());
    EXPECT_EQ(UserDefault::getFilePath(), (dir / "other.xml").string());
    // A folder bearing the store's name is what sits in its place, no folder for it.
    fs::create_directory(file);
    UserDefault::setFilePath(file.string());
    EXPECT_EQ(UserDefault::getFilePath(), file.string());
}

TEST_F(UserDefaultTest, ValuesRoundTripThroughTheFile)
{
    const std::vector<std::string> texts = {
        "金币不足，请先赚取金币！",
        "<entry key=\"x\">",
        "a & b &amp; c",
        "\"double\" and 'single'",
        "",
        "  padded  ",
        " ",
        "line one\nline two",
        "windows\r\nline\rend",
        "tab\tbell\x07",
        std::string("nul\0inside", 11),
        "\xff\xfe not utf-8 \xe4\xb8",
        "emoji 😀 and ß",
    };
    const std::vector<int> numbers = {0, 1, -1, 42, -12345, INT_MAX, INT_MIN};

    UserDefault* store = UserDefault::getInstance();
    for (size_t i = 0; i < texts.size(); ++i) {
        // The odd text is in the key too.
        store->setStringForKey((texts[i] + "#" + std::to_string(i)).c_str(), texts[i]);
    }
    for (size_t i = 0; i < numbers.size(); ++i) {
        store->setIntegerForKey(("int" + std::to_string(i)).c_str(), numbers[i]);
    }
    store->setBoolForKey("on", true);
    store->setBoolForKey("off", false);
    store->setFloatForKey("float", 0.1f);
    store->setDoubleForKey("double", -1.0 / 3.0);

    // Readable at once, and identical after a flush and a restart.
    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "after restart" : "in memory");
        if (fromFile) {
            ASSERT_TRUE(store->flush());
            store = restart();
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(store->getStringForKey((texts[i] + "#" + std::to_string(i)).c_str(), "?"), texts[i])
                << "text " << i;
        }
        for (size_t i = 0; i < numbers.size(); ++i) {
            EXPECT_EQ(store->getIntegerForKey(("int" + std::to_string(i)).c_str(), 7), numbers[i]);
        }
        EXPECT_TRUE(store->getBoolForKey("on", false));
        EXPECT_FALSE(store->getBoolForKey("off", true));
        EXPECT_EQ(store->getStringForKey("on"), "true");
        EXPECT_EQ(store->getStringForKey("off"), "false");
        EXPECT_EQ(store->getFloatForKey("float"), 0.1f);
        EXPECT_EQ(store->getDoubleForKey("double"), -1.0 / 3.0);
    }
    std::string xml = readFile(file);
    EXPECT_NE(xml.find("金币不足"), std::string::npos) << "plain text stays readable in the file";
    EXPECT_NE(xml.find(">-2147483648<"), std::string::npos);
}

TEST_F(UserDefaultTest, MissingOrUnreadableValuesGiveTheCallersDefault)
{
    UserDefault* store = UserDefault::getInstance();
    store->setStringForKey("word", "abc");
    store->setStringForKey("huge", "99999999999");
    store->setStringForKey("yes", "1");
    store->setIntegerForKey("gone", 5);
    store->deleteValueForKey("gone");

    EXPECT_TRUE(store->getBoolForKey("first_time", true));
    EXPECT_FALSE(store->getBoolForKey("sound", false));
    EXPECT_EQ(store->getIntegerForKey("TipNums_Number", 1), 1);
    EXPECT_EQ(store->getStringForKey("notice", "none"), "none");
    EXPECT_EQ(store->getDoubleForKey("ratio", 2.5), 2.5);
    EXPECT_EQ(store->getIntegerForKey("word", -3), -3);
    EXPECT_EQ(store->getIntegerForKey("huge", -3), -3);
    EXPECT_TRUE(store->getBoolForKey("yes", true));
    EXPECT_EQ(store->getIntegerForKey("gone", 9), 9);

    ASSERT_TRUE(store->flush());
    store = restart();
    EXPECT_EQ(store->getIntegerForKey("gone", 9), 9);
    EXPECT_FALSE(store->hasKey("gone"));
    EXPECT_TRUE(store->hasKey("word"));
}

TEST_F(UserDefaultTest, OnlyFlushedWritesSurviveARestart)
{
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("LeftCoins_Number", 30);
    ASSERT_TRUE(store->flush());
    store->setIntegerForKey("LeftCoins_Number", 10);
    EXPECT_EQ(store->getIntegerForKey("LeftCoins_Number"), 10);
    EXPECT_EQ(UserDefault::readSaved()["LeftCoins_Number"], "30") << "the file holds what was flushed";
    EXPECT_EQ(store->getIntegerForKey("LeftCoins_Number"), 10) << "reading the file leaves the store alone";
    store = restart();
    EXPECT_EQ(store->getIntegerForKey("LeftCoins_Number"), 30);
    EXPECT_TRUE(fs::directory_iterator(dir) != fs::directory_iterator());
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename(), "UserDefault.xml") << "no temporary file is left behind";
    }
}

TEST_F(UserDefaultTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty)
{
    const std::vector<std::string> damaged = {
        "garbage <<< & not xml",
        "",
        "<?xml version=\"1.0\"?>\n<userDefaultRoot>\n    <entry key=\"hp\">3</entry>\n",
        "<?xml version=\"1.0\"?><somethingElse/>",
    };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes);
        for (const auto& old : corruptCopies(dir)) {
            fs::remove(old);
        }
        std::ofstream(file, std::ios::binary) << bytes;

        testing::internal::CaptureStderr();
        UserDefault* store = restart();
        EXPECT_EQ(store->getIntegerForKey("hp", -7), -7);
        std::string logged = testing::internal::GetCapturedStderr();

        std::vector<fs::path> aside = corruptCopies(dir);
        if (bytes.empty()) {
            // Nothing to keep: no empty copy.
            EXPECT_TRUE(aside.empty());
            EXPECT_NE(logged.find("is empty"), std::string::npos) << logged;
        } else {
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(readFile(aside[0]), bytes) << "the damaged bytes are kept";
            EXPECT_NE(logged.find(aside[0].filename().string()), std::string::npos) << logged;
            // The log says a new store is saved in its place: it is, at once.
            EXPECT_TRUE(fs::exists(file));
            EXPECT_NE(readFile(file), bytes);
            EXPECT_TRUE(UserDefault::readSaved().empty());
        }

        store->setIntegerForKey("hp", 2);
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(restart()->getIntegerForKey("hp", -7), 2);
    }
}

// Damage found again never costs what was set aside before, nor replaces
// whatever holds a name of that kind (an earlier copy, a link).
TEST_F(UserDefaultTest, SecondDamageNeverReplacesAnEarlierCopy)
{
    const std::string earlier = file.string() + ".corrupt-1";
    const std::string link = file.string() + ".corrupt-2";
    std::ofstream(earlier, std::ios::binary) << "earlier damage";
    ASSERT_EQ(::symlink((dir / "nowhere").c_str(), link.c_str()), 0);
    const std::vector<std::string> damage = {"first damage <<<", "second damage >>>"};
    for (const std::string& bytes : damage) {
        std::ofstream(file, std::ios::binary) << bytes;
        UserDefault* store = restart();
        EXPECT_EQ(store->getIntegerForKey("hp", -7), -7);
        store->setIntegerForKey("hp", 4);
        ASSERT_TRUE(store->flush());
    }
    EXPECT_EQ(readFile(earlier), "earlier damage");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(file.string() + ".corrupt-3"), damage[0]);
    EXPECT_EQ(readFile(file.string() + ".corrupt-4"), damage[1]);
    EXPECT_EQ(corruptCopies(dir).size(), 4u);
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    EXPECT_EQ(restart()->getIntegerForKey("hp", -7), 4);
}

// What is no store at all (a link, a FIFO, a device, a directory, a file far
// larger than any store) is refused at once without being read, and set
// aside as it is: three runs that each earn 5 coins keep all 15 in a new
// store beside it.
TEST_F(UserDefaultTest, WhatIsNoStoreIsSetAsideAndANewStoreKeepsTheCoins)
{
    for (const Planted& planted : plantedNonStores()) {
        SCOPED_TRACE(planted.name);
        fs::remove_all(file);
        for (const auto& old : corruptCopies(dir)) {
            fs::remove_all(old);
        }
        ASSERT_TRUE(planted.plant(file.string()));
        const int result = runWithin(5, [this] {
            for (int run = 1; run <= 3; ++run) {
                UserDefault* store = restart();
                store->setIntegerForKey("LeftCoins_Number", store->getIntegerForKey("LeftCoins_Number", 0) + 5);
                if (!store->flush()) return run;
            }
            return restart()->getIntegerForKey("LeftCoins_Number", -1) == 15 ? 0 : 10;
        });
        EXPECT_EQ(result, 0) << "-1: it blocked or ran out of memory";
        EXPECT_TRUE(planted.intact(file.string() + ".corrupt-1"));
        EXPECT_EQ(corruptCopies(dir).size(), 1u);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_FALSE(copiesPrivateBytes(dir.string()));
    }
    fs::remove_all(file);
}

TEST_F(UserDefaultTest, FailedFlushKeepsTheWritesPending)
{
    std::ofstream(dir / "blocker") << "a file where a directory should be";
    UserDefault::setFilePath((dir / "blocker/sub/UserDefault.xml").string());
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("sex", 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store->flush());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("blocker"), std::string::npos);
    EXPECT_EQ(store->getIntegerForKey("sex"), 1);

    // Once the directory can be made, the next flush saves the pending write.
    fs::remove(dir / "blocker");
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(restart()->getIntegerForKey("sex"), 1);
}

// The injected write error holds for root too; the save observer hears of
// every write tried, failed or not, and of nothing else.
TEST_F(UserDefaultTest, SaveObserverHearsEveryWriteTried)
{
    std::vector<bool> heard;
    UserDefault::setSaveObserver([&heard](bool saved) { heard.push_back(saved); });
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("hp", 3);
    ASSERT_TRUE(store->flush());

    cocos2d::testing::setWriteError(ENOSPC);
    store->setIntegerForKey("hp", 2);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store->flush());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("No space left on device"), std::string::npos);
    EXPECT_FALSE(store->flush()) << "still pending";
    cocos2d::testing::setWriteError(0);
    EXPECT_EQ(UserDefault::readSaved()["hp"], "3") << "the file as it was";
    store->beginBatch();
    EXPECT_FALSE(store->flush()) << "held back by the batch: nothing tried";
    EXPECT_TRUE(store->endBatch());
    EXPECT_TRUE(store->flush()) << "nothing pending: nothing tried";
    UserDefault::setSaveObserver(nullptr);

    EXPECT_EQ(heard, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(restart()->getIntegerForKey("hp"), 2);
}

// A payment and what it buys reach the disk together: inside a batch nothing
// is written, at its outermost end everything is, in one write.
TEST_F(UserDefaultTest, BatchMakesItsWritesOneDurableWrite)
{
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("LeftCoins_Number", 100);
    ASSERT_TRUE(store->flush());
    const std::string before = readFile(file);

    store->beginBatch();
    store->setIntegerForKey("LeftCoins_Number", 50);
    EXPECT_FALSE(store->flush()) << "nothing is durable before the batch ends";
    store->beginBatch();
    store->setIntegerForKey("boyScore", 50);
    EXPECT_FALSE(store->endBatch()) << "an inner batch writes nothing";
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(store->getIntegerForKey("boyScore"), 50) << "writes are visible at once";

    EXPECT_TRUE(store->endBatch());
    store = restart();
    EXPECT_EQ(store->getIntegerForKey("LeftCoins_Number"), 50);
    EXPECT_EQ(store->getIntegerForKey("boyScore"), 50);
    store->setIntegerForKey("boyScore", 60);
    EXPECT_TRUE(store->flush()) << "after the batch, flushes write again";
}

// A store the program may not read (permissions) is not damaged: it stays
// where it is, untouched, the game runs on its defaults in memory and says so.
TEST_F(UserDefaultTest, UnreadableFileIsLeftAloneAndNeverWrittenOver)
{
    const std::string bytes =
        "<?xml version=\"1.0\"?><userDefaultRoot><entry key=\"LeftCoins_Number\">500</entry></userDefaultRoot>";
    std::ofstream(file, std::ios::binary) << bytes;
    fs::permissions(file, fs::perms::none);
    // Writable by anyone: only the store's own restraint keeps the file whole.
    fs::permissions(dir, fs::perms::all);
    std::string logged;
    const int result = runAsNobody([this] { return playsOnDefaultsWithoutSaving(); }, &logged);
    EXPECT_EQ(result, 0) << logged;
    EXPECT_NE(logged.find("cannot read"), std::string::npos) << logged;

    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(file), bytes);
    EXPECT_TRUE(corruptCopies(dir).empty());
    EXPECT_EQ(restart()->getIntegerForKey("LeftCoins_Number"), 500);
}

// A program killed at any instant while it saves leaves a store that loads and
// holds every value it had finished saving: never a torn or empty file.
TEST_F(UserDefaultTest, KillDuringFlushNeverLosesAFlushedValue)
{
    const std::string padding(4000, 'z');
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 6000);
    int previous = 0;
    for (int round = 0; round < 200; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            UserDefault* store = restart();
            int value = store->getIntegerForKey("counter", 0);
            auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (std::chrono::steady_clock::now() < stop) {
                ++value;
                store->setIntegerForKey("counter", value);
                store->setStringForKey("padding", padding + std::to_string(value));
                if (!store->flush()) {
                    _exit(3);
                }
                // Tell the parent this value is saved.
                if (write(pipeFds[1], &value, sizeof value) != sizeof value) {
                    _exit(4);
                }
            }
            _exit(0);
        }
        close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "child failed to save, status " << status;

        int lastSaved = previous;
        int value;
        while (read(pipeFds[0], &value, sizeof value) == sizeof value) {
            lastSaved = value;
        }
        close(pipeFds[0]);

        UserDefault* store = restart();
        int loaded = store->getIntegerForKey("counter", 0);
        ASSERT_TRUE(corruptCopies(dir).empty()) << "round " << round;
        ASSERT_GE(loaded, lastSaved) << "round " << round;
        ASSERT_LE(loaded, lastSaved + 1) << "round " << round;
        if (loaded > 0) {
            ASSERT_EQ(store->getStringForKey("padding"), padding + std::to_string(loaded)) << "round " << round;
        }
        previous = std::max(previous, loaded);
    }
    EXPECT_GT(previous, 0) << "the child never got to save anything";
}

}  // namespace
