#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/DataFolder.h"
#include "platform/DirectoryLock.h"
#include "platform/FileUtils.h"
#include "testing/EngineTesting.h"
#include "testing/WriteFault.h"

using cocos2d::DataFolder;
using cocos2d::DirectoryLock;
using cocos2d::FileUtils;
namespace fs = std::filesystem;

namespace {

const char kLockFile[] = "game.lock";

std::string contentsOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "(none)";
}

bool save(const fs::path& path, const std::string& bytes)
{
    return FileUtils::writeFileDurably(path.string(), bytes);
}

// A scratch folder with "data" in it, held as the data folder.
class DataFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zq-data-folder-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        data = root / "data";
    }
    void TearDown() override
    {
        DataFolder::release();
        fs::remove_all(root);
    }

    void hold()
    {
        fs::create_directories(data);
        int error = 0;
        ASSERT_EQ(DataFolder::hold(data.string() + "/", kLockFile, error), DirectoryLock::Result::Locked);
    }

    fs::path root;
    fs::path data;
};

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// The path names where the state lives. Moved away, the folder keeps what it
// had and a new one at the path gets the whole state, every store written
// whether it changed or not; removed together with the folder above it, both
// are made again; a link to the folder pointed elsewhere changes
// nothing (the path was resolved at start); a link planted at the path is
// not the game's: nothing is written through it, until it goes.
TEST_F(DataFolderTest, TheStateLivesWhereThePathSays)
{
    struct Case {
        const char* name;
        void (*change)(const fs::path& root, const fs::path& data);
        DataFolder::Check check;
        const char* kept;       // where the first save stays as it was ("": nowhere)
        const char* untouched;  // a folder the game must leave as it is ("": none)
    };
    const Case cases[] = {
        {"moved", [](const fs::path& r, const fs::path& d) { fs::rename(d, r / "moved"); },
         DataFolder::Check::TakenAgain, "moved", ""},
        {"removed with the folder above it", [](const fs::path& r, const fs::path&) { fs::remove_all(r); },
         DataFolder::Check::TakenAgain, "", ""},
        {"link to it pointed elsewhere",
         [](const fs::path& r, const fs::path&) {
             fs::create_directory(r / "other");
             fs::create_directory_symlink(r / "other", r / "new-link");
             fs::rename(r / "new-link", r / "link");
         },
         DataFolder::Check::AtPath, "", "other"},
        {"link planted at the path",
         [](const fs::path& r, const fs::path& d) {
             fs::rename(d, r / "moved");
             fs::create_directory(r / "other");
             std::ofstream(r / "other" / "store") << "theirs";
             fs::create_directory_symlink(r / "other", d);
         },
         DataFolder::Check::Unavailable, "moved", "other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder::release();
        fs::remove_all(root);
        fs::create_directories(root);
        fs::create_directories(data);
        fs::create_directory_symlink(data, root / "link");
        int error = 0;
        ASSERT_EQ(DataFolder::hold(data.string() + "/", kLockFile, error), DirectoryLock::Result::Locked);
        int written = 0;
        DataFolder::addStateWriter([&] {
            ++written;
            return save(data / "settings", "settings, whole");
        });
        ASSERT_TRUE(save(data / "store", "before"));
        c.change(root, data);

        testing::internal::CaptureStderr();
        EXPECT_EQ(DataFolder::checkPath(), c.check);
        const bool saved = save(data / "store", "after");
        const std::string logged = testing::internal::GetCapturedStderr();
        if (c.check == DataFolder::Check::Unavailable) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(written, 0);
            EXPECT_NE(DataFolder::unavailableReason(), "");
            EXPECT_EQ(contentsOf(root / "other" / "store"), "theirs");
            EXPECT_EQ(std::distance(fs::directory_iterator(root / "other"), fs::directory_iterator()), 1)
                << "something was written through the link";
            EXPECT_EQ(count(logged, "nothing is saved there"), 1u) << logged;
            // Once the link is gone, the path is the game's again.
            fs::remove(data);
            EXPECT_EQ(DataFolder::checkPath(), DataFolder::Check::TakenAgain);
            EXPECT_TRUE(save(data / "store", "after"));
        } else {
            EXPECT_TRUE(saved);
            EXPECT_EQ(written, c.check == DataFolder::Check::TakenAgain ? 1 : 0);
        }
        EXPECT_EQ(DataFolder::unavailableReason(), "");
        EXPECT_EQ(contentsOf(data / "store"), "after");
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(data)));
        if (c.check != DataFolder::Check::AtPath) {
            EXPECT_EQ(contentsOf(data / "settings"), "settings, whole") << "a store that did not change";
            EXPECT_EQ(count(logged, "is gone from its path"), 1u) << logged;
            EXPECT_EQ(count(logged, "is free again"), 0u) << "nothing else held it: " << logged;
        }
        if (*c.kept) {
            EXPECT_EQ(contentsOf(root / c.kept / "store"), "before");
            EXPECT_FALSE(fs::exists(root / c.kept / "settings")) << "written where the path no longer leads";
        }
        if (*c.untouched) {
            EXPECT_FALSE(fs::exists(root / c.untouched / "settings"));
            EXPECT_FALSE(fs::exists(root / c.untouched / "store.corrupt-1"));
        }
    }
}

// Removed: made again and locked before anything is written there. While
// another holder has it, nothing is (each change told once); once it may,
// what the other holder left goes aside, kept, and is never read as the
// game's own. A second removal starts afresh: what was written before it
// counts for nothing in the folder made next.
TEST_F(DataFolderTest, ARemovedFolderIsTakenAgainBeforeItIsWritten)
{
    hold();
    DataFolder::addStateWriter([this] { return save(data / "settings", "my settings"); });
    ASSERT_TRUE(save(data / "store", "mine"));
    fs::remove_all(data);
    // Another holder makes the folder anew and keeps its own state there.
    fs::create_directories(data / "Caches");
    std::ofstream(data / "store") << "theirs";
    std::ofstream(data / "settings") << "their settings";
    std::ofstream(data / "notes") << "their notes";
    std::ofstream(data / "Caches" / "page") << "their page";
    std::ofstream(data / "store.tmp.AbC123") << "their half-written store";
    auto other = std::make_unique<DirectoryLock>();
    int error = 0;
    ASSERT_EQ(other->lock(data.string(), kLockFile, error), DirectoryLock::Result::Locked);

    testing::internal::CaptureStderr();
    EXPECT_EQ(DataFolder::checkPath(), DataFolder::Check::Unavailable);
    EXPECT_EQ(errno, EBUSY);
    EXPECT_FALSE(save(data / "store", "mine, again"));
    EXPECT_EQ(DataFolder::checkPath(), DataFolder::Check::Unavailable);
    std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(contentsOf(data / "store"), "theirs");
    EXPECT_EQ(contentsOf(data / "settings"), "their settings");
    EXPECT_EQ(count(logged, "\"" + data.string() + "\" is gone from its path"), 1u) << logged;
    EXPECT_EQ(count(logged, "is in use by another instance"), 1u) << logged;
    EXPECT_EQ(DataFolder::unavailableReason(), "another instance of the game holds the data folder");

    other.reset();
    testing::internal::CaptureStderr();
    EXPECT_EQ(DataFolder::checkPath(), DataFolder::Check::TakenAgain);
    EXPECT_TRUE(save(data / "store", "mine, at last"));
    EXPECT_TRUE(save(data / "store", "mine, once more"));
    EXPECT_TRUE(save(data / "Caches" / "page", "my page"));
    logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("is free again"), std::string::npos) << logged;
    EXPECT_EQ(contentsOf(data / "store"), "mine, once more");
    EXPECT_EQ(contentsOf(data / "store.corrupt-1"), "theirs") << "set aside once, before the first write";
    EXPECT_FALSE(fs::exists(data / "store.corrupt-2"));
    EXPECT_EQ(contentsOf(data / "settings"), "my settings") << "written whole when the folder was taken";
    EXPECT_EQ(contentsOf(data / "settings.corrupt-1"), "their settings");
    EXPECT_EQ(contentsOf(data / "Caches" / "page.corrupt-1"), "their page");
    EXPECT_FALSE(fs::exists(data / "store.tmp.AbC123")) << "a holder's leftovers go when it is taken";

    std::string bytes;
    EXPECT_FALSE(FileUtils::readFileAt((data / "notes").string(), bytes, error)) << "not the game's";
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(contentsOf(data / "notes"), "their notes");
    EXPECT_TRUE(FileUtils::readFileAt((data / "store").string(), bytes, error));
    EXPECT_EQ(bytes, "mine, once more");

    // Removed once more, and made again by another holder that has ended.
    fs::remove_all(data);
    fs::create_directories(data);
    std::ofstream(data / "store") << "theirs, the second time";
    testing::internal::CaptureStderr();
    EXPECT_EQ(DataFolder::checkPath(), DataFolder::Check::TakenAgain);
    EXPECT_TRUE(save(data / "store", "mine, after the second removal"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(contentsOf(data / "store.corrupt-1"), "theirs, the second time") << "written over, not set aside";
    EXPECT_EQ(contentsOf(data / "store"), "mine, after the second removal");
    EXPECT_EQ(contentsOf(data / "settings"), "my settings");
}

// A write in the folder that fails as in a folder that is no more (ENOENT,
// ESTALE) is a sign as sure as the path: the next check takes the path again
// and writes every store. Any other failure (a full disk) is no such sign.
TEST_F(DataFolderTest, AWriteThatFindsNoFolderTakesThePathAgain)
{
    hold();
    int written = 0;
    DataFolder::addStateWriter([&] {
        ++written;
        return save(data / "settings", "settings, whole");
    });
    ASSERT_TRUE(save(data / "store", "first"));
    testing::internal::CaptureStderr();
    for (int error : {ENOSPC, ENOENT}) {
        cocos2d::testing::setWriteError(error);
        EXPECT_FALSE(save(data / "store", "lost"));
        cocos2d::testing::setWriteError(0);
        EXPECT_EQ(DataFolder::checkPath(), error == ENOENT ? DataFolder::Check::TakenAgain : DataFolder::Check::AtPath)
            << std::strerror(error);
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, 1);
    EXPECT_EQ(contentsOf(data / "settings"), "settings, whole");
    EXPECT_TRUE(save(data / "store", "saved"));
    EXPECT_EQ(DataFolder::checkPath(), DataFolder::Check::AtPath);
    EXPECT_EQ(contentsOf(data / "store"), "saved");
    EXPECT_FALSE(fs::exists(data / "store.corrupt-1")) << "the game's own store set aside as another's";
}

// Saves, reads and set-asides in the held folder each open it anew: none
// leaves a descriptor open behind it, or the game would stop saving at the
// open-file limit.
TEST_F(DataFolderTest, NoDescriptorIsLeftOpen)
{
    hold();
    const auto openDescriptors = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
    };
    ASSERT_TRUE(save(data / "store", "first"));
    // Screenshots and dumps are written whole, each through its own folder.
    const fs::path shots = root / "shots";
    fs::create_directories(shots);
    ASSERT_TRUE(cocos2d::testing::saveScreenshot((shots / "first.png").string()));
    const auto before = openDescriptors();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 50; ++i) {
        if (i % 10 == 0) {
            ASSERT_TRUE(cocos2d::testing::saveScreenshot((shots / "shot.png").string()));
        }
        ASSERT_TRUE(FileUtils::writeFileWhole((shots / "dump.json").string(), "{}"));
        ASSERT_TRUE(save(data / "store", "again " + std::to_string(i)));
        ASSERT_TRUE(save(data / "Caches" / "page", "page"));
        std::string bytes;
        int error = 0;
        ASSERT_TRUE(FileUtils::readFileAt((data / "store").string(), bytes, error));
        EXPECT_NE(FileUtils::setAside((data / "Caches" / "page").string(), "is odd"), "");
        EXPECT_EQ(DataFolder::checkPath(), DataFolder::Check::AtPath);
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(openDescriptors(), before);
}

// A link in a subfolder's place leads out of the folder: not followed.
TEST_F(DataFolderTest, ALinkInASubfolderPlaceIsNotFollowed)
{
    hold();
    fs::create_directory(root / "outside");
    fs::create_directory_symlink(root / "outside", data / "Caches");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(save(data / "Caches" / "page", "cached"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot save"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(root / "outside"));
}

// Another holder's file in a folder taken again, where it can get no second
// name (a file system without hard links, a file at its link limit, a full
// folder): it is kept all the same, and a whole thing stands at its name at
// every instant. A file is first copied aside, synced; anything else trades
// places with the game's file in one rename; only where neither exists (a
// folder on vfat) is it renamed aside first.
TEST_F(DataFolderTest, WhatAnotherHolderLeftIsKeptWhenItCanHaveNoSecondName)
{
    enum class Kind { File, Folder, Fifo };
    struct Case {
        const char* name;
        int linkError;
        Kind kind;
        bool exchangeRefused;
    };
    const Case cases[] = {
        {"file, no hard links", EPERM, Kind::File, false},
        {"file at its link limit", EMLINK, Kind::File, false},
        {"file, folder full", ENOSPC, Kind::File, true},
        {"folder", EPERM, Kind::Folder, false},
        {"FIFO", EMLINK, Kind::Fifo, false},
        {"folder, no rename that trades places", EPERM, Kind::Folder, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder::release();
        fs::remove_all(root);
        hold();
        DataFolder::addStateWriter([this] { return save(data / "settings", "my settings"); });
        ASSERT_TRUE(save(data / "store", "mine"));
        // Removed, and made again by another holder that has ended.
        fs::remove_all(data);
        fs::create_directories(data);
        switch (c.kind) {
        case Kind::File:
            std::ofstream(data / "store") << "theirs";
            break;
        case Kind::Folder:
            fs::create_directory(data / "store");
            std::ofstream(data / "store" / "inside") << "theirs";
            break;
        case Kind::Fifo:
            ASSERT_EQ(mkfifo((data / "store").c_str(), 0600), 0);
            break;
        }
        testing::internal::CaptureStderr();
        ASSERT_EQ(DataFolder::checkPath(), DataFolder::Check::TakenAgain);
        cocos2d::testing::setLinkError(c.linkError);
        cocos2d::testing::setExchangeRefused(c.exchangeRefused);
        const bool saved = save(data / "store", "mine, again");
        cocos2d::testing::setLinkError(0);
        cocos2d::testing::setExchangeRefused(false);
        const std::string logged = testing::internal::GetCapturedStderr();

        EXPECT_EQ(count(logged, "refused (ZQ_FAIL_LINKS"), 1u) << "the link fault did not fire: " << logged;
        EXPECT_TRUE(saved) << logged;
        EXPECT_EQ(contentsOf(data / "store"), "mine, again");
        const fs::path aside = data / "store.corrupt-1";
        switch (c.kind) {
        case Kind::File:
            EXPECT_EQ(contentsOf(aside), "theirs");
            EXPECT_EQ(fs::status(aside).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
            break;
        case Kind::Folder:
            EXPECT_EQ(contentsOf(aside / "inside"), "theirs");
            EXPECT_EQ(count(logged, "refused (ZQ_FAIL_EXCHANGE"), c.exchangeRefused ? 1u : 0u) << logged;
            break;
        case Kind::Fifo:
            EXPECT_TRUE(fs::is_fifo(fs::symlink_status(aside)));
            break;
        }
        EXPECT_EQ(count(logged, "set aside as"), 1u) << logged;
        for (const auto& entry : fs::directory_iterator(data)) {
            EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos)
                << "left behind: " << entry.path();
        }
    }
}

// Screenshots and dumps are made to be shared: the mode the umask gives a
// new file, not the stores' 0600.
TEST_F(DataFolderTest, AFileWrittenWholeHasTheUmasksMode)
{
    for (const mode_t mask : {mode_t(022), mode_t(027)}) {
        const mode_t before = ::umask(mask);
        const bool written = FileUtils::writeFileWhole((root / "shot.png").string(), "png");
        ::umask(before);
        ASSERT_TRUE(written);
        struct stat st;
        ASSERT_EQ(::stat((root / "shot.png").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
        fs::remove(root / "shot.png");
    }
}

}  // namespace
