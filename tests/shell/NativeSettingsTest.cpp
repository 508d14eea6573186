// The native settings file keeps what it can: entry by entry, every damaged
// version set aside under its own name, a file it may not read untouched, and
// a change that could not be written until a later write can.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "../engine/PlantedFiles.h"
#include "../engine/RunAsNobody.h"
#include "AppController.h"
#include "Bridge.h"
#include "PlatformDefaults.h"
#include "ShellTestSupport.h"
#include "platform/DataFolder.h"
#include "platform/UserDefault.h"
#include "testing/WriteFault.h"

namespace {

namespace fs = std::filesystem;

class NativeSettingsTest : public ShellTest {
protected:
    PlatformDefaults* defaults() { return PlatformDefaults::getInstance(); }
    std::string path() { return defaults()->filePath(); }
    void store(const std::string& bytes) { std::ofstream(path(), std::ios::binary | std::ios::trunc) << bytes; }
    static std::string contents(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    std::vector<std::string> copies()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(_dir)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".corrupt") != std::string::npos) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(NativeSettingsTest, ReadableEntriesSurviveADamagedOne)
{
    const std::string bytes = R"({"HWSCORERECODE":{"int":40.0},"ShowGoodAlert":{"bool":true},)"
                              R"("colour":{"rgb":"red"},"OutSideTime":{"date":12.5},"odd":[1]})";
    store(bytes);
    defaults()->reload();
    EXPECT_EQ(defaults()->getInteger("HWSCORERECODE"), 40) << "a whole number written as 40.0 is read";
    EXPECT_TRUE(defaults()->getBool("ShowGoodAlert"));
    EXPECT_DOUBLE_EQ(defaults()->getDate("OutSideTime"), 12.5);
    EXPECT_FALSE(defaults()->hasKey("colour"));
    EXPECT_FALSE(defaults()->hasKey("odd"));
    ASSERT_EQ(copies(), std::vector<std::string>{"native-settings.json.corrupt-1"});
    EXPECT_EQ(contents(path() + ".corrupt-1"), bytes) << "the file as it was is kept";

    // The readable entries are on disk again: a restart reads them without
    // finding damage a second time.
    defaults()->reload();
    EXPECT_EQ(defaults()->getInteger("HWSCORERECODE"), 40);
    EXPECT_TRUE(defaults()->getBool("ShowGoodAlert"));
    EXPECT_EQ(copies().size(), 1u);
}

TEST_F(NativeSettingsTest, EveryDamagedFileIsKeptUnderItsOwnNameTheNewestFew)
{
    for (int n = 1; n <= 7; ++n) {
        store("damaged " + std::to_string(n));
        defaults()->reload();
        EXPECT_FALSE(defaults()->hasKey("HWSCORERECODE"));
        // The log says new settings are saved in its place: they are, at once.
        EXPECT_EQ(contents(path()), "{}") << "set aside, and new settings saved in its place";
    }
    std::vector<std::string> expected;
    for (int n = 3; n <= 7; ++n) expected.push_back("native-settings.json.corrupt-" + std::to_string(n));
    EXPECT_EQ(copies(), expected);
    EXPECT_EQ(contents(path() + ".corrupt-3"), "damaged 3");
    EXPECT_EQ(contents(path() + ".corrupt-7"), "damaged 7");
}

// A file the program may not read (permissions) is not a first run: the
// points and the rating state in it stay, and nothing is written over them.
TEST_F(NativeSettingsTest, UnreadableFileIsNeverWrittenOver)
{
    const std::string bytes = R"({"HWSCORERECODE":{"int":40},"ShowGoodAlert":{"bool":true}})";
    store(bytes);
    fs::permissions(path(), fs::perms::none);
    fs::permissions(_dir, fs::perms::all);  // writable by anyone: only the settings' restraint protects it
    std::string logged;
    const int result = runAsNobody(
        [this] {
            defaults()->reload();
            int told = 0;
            defaults()->setSaveObserver([&told](bool) { ++told; });
            if (defaults()->getInteger("HWSCORERECODE", -1) != -1) return 1;
            if (defaults()->setInteger("HWSCORERECODE", 5)) return 2;
            if (defaults()->getInteger("HWSCORERECODE", -1) != 5) return 3;
            // No write was tried: nothing to tell (no full disk to speak of).
            return told == 0 ? 0 : 4;
        },
        &logged);
    EXPECT_EQ(result, 0) << logged;
    EXPECT_NE(logged.find("cannot read"), std::string::npos) << logged;

    fs::permissions(path(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(contents(path()), bytes);
    EXPECT_TRUE(copies().empty());
    defaults()->reload();
    EXPECT_EQ(defaults()->getInteger("HWSCORERECODE"), 40);
}

// A change the disk had no room for stays unsaved in memory, and the next
// chance writes it: the next change, the 30-second check, going to the
// background, the end of the program.
TEST_F(NativeSettingsTest, AFailedWriteIsWrittenAtTheNextChance)
{
    struct Chance {
        const char* name;
        std::function<void()> take;
    } chances[] = {
        {"next change", [this] { defaults()->setBool("ShowGoodAlert", true); }},
        {"30-second check", [] { nativeSyncOfferWallPoints(); }},
        {"background", [] { AppController::shareInstance()->applicationDidEnterBackground(); }},
        {"exit", [] { AppController::shareInstance()->applicationWillTerminate(); }},
    };
    int points = 0;
    for (const Chance& chance : chances) {
        points += 10;
        cocos2d::testing::setWriteError(ENOSPC);
        EXPECT_FALSE(defaults()->setInteger("HWSCORERECODE", points)) << chance.name;
        EXPECT_TRUE(defaults()->hasUnsavedChanges()) << chance.name;
        cocos2d::testing::setWriteError(0);
        EXPECT_NE(defaults()->readSaved()["HWSCORERECODE"], std::to_string(points)) << chance.name;

        chance.take();
        EXPECT_FALSE(defaults()->hasUnsavedChanges()) << chance.name;
        EXPECT_EQ(defaults()->readSaved()["HWSCORERECODE"], std::to_string(points)) << chance.name;
        defaults()->reload();
        EXPECT_EQ(defaults()->getInteger("HWSCORERECODE"), points) << chance.name << ": read back after a restart";
    }
}

// What is no settings file (a link, a FIFO, a device, a directory, a file far
// larger than the settings) does not stop the offer wall's first read: it is
// refused at once without being read, set aside as it is, and new settings
// are saved in its place.
TEST_F(NativeSettingsTest, WhatIsNoSettingsFileIsSetAsideAndNewSettingsSaved)
{
    for (const Planted& planted : plantedNonStores()) {
        SCOPED_TRACE(planted.name);
        fs::remove_all(path());
        for (const std::string& name : copies()) fs::remove_all(_dir + "/" + name);
        ASSERT_TRUE(planted.plant(path()));
        const int result = runWithin(5, [this] {
            defaults()->reload();
            if (defaults()->getInteger("HWSCORERECODE", -1) != -1) return 1;
            if (!defaults()->setInteger("HWSCORERECODE", 5)) return 2;
            defaults()->reload();
            return defaults()->getInteger("HWSCORERECODE", -1) == 5 ? 0 : 3;
        });
        EXPECT_EQ(result, 0) << "-1: it blocked or ran out of memory";
        EXPECT_EQ(copies(), std::vector<std::string>{"native-settings.json.corrupt-1"});
        EXPECT_TRUE(planted.intact(path() + ".corrupt-1"));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path())));
        EXPECT_FALSE(copiesPrivateBytes(_dir));
    }
    fs::remove_all(path());
    defaults()->reload();
}

}  // namespace

// The two real stores in a data folder moved away while the game runs: the
// coins were flushed before the move, and after it only a setting changes
// and is saved. That save takes the path again, and every store goes there
// whole, the coins too: the next start on the path reads them.
TEST_F(NativeSettingsTest, ASettingSavedAfterTheFolderMovedTakesEveryStoreAlong)
{
    const std::string data = _dir + "/data";
    fs::create_directory(data);
    int error = 0;
    ASSERT_EQ(cocos2d::DataFolder::hold(data + "/", "game.lock", error), cocos2d::DirectoryLock::Result::Locked);
    struct Release {
        ~Release() { cocos2d::DataFolder::release(); }
    } release;
    cocos2d::UserDefault::setFilePath(data + "/UserDefault.xml");
    defaults()->setFilePath(data + "/native-settings.json");
    cocos2d::DataFolder::addStateWriter([] { return cocos2d::UserDefault::getInstance()->saveWhole(); });
    cocos2d::DataFolder::addStateWriter([] { return PlatformDefaults::getInstance()->saveWhole(); });

    cocos2d::UserDefault::getInstance()->setIntegerForKey("LeftCoins_Number", 100);
    ASSERT_TRUE(cocos2d::UserDefault::getInstance()->flush());
    ASSERT_TRUE(defaults()->setInteger("HWSCORERECODE", 40));
    fs::rename(data, _dir + "/moved");

    testing::internal::CaptureStderr();
    EXPECT_TRUE(defaults()->setBool("SoundOff", true));
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("is gone from its path"), std::string::npos) << logged;

    cocos2d::UserDefault::reset();
    defaults()->reload();
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getIntegerForKey("LeftCoins_Number", -1), 100);
    EXPECT_EQ(defaults()->getInteger("HWSCORERECODE", -1), 40);
    EXPECT_TRUE(defaults()->getBool("SoundOff"));
}
