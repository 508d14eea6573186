#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/DataFolder.h"
#include "platform/DirectoryLock.h"
#include "platform/FileUtils.h"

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

// Moved away, or swapped for another folder behind a link: the game's saves,
// reads and set-asides go on in the folder it locked, subfolders included,
// and nothing is made where its path now leads.
TEST_F(DataFolderTest, SavesFollowTheFolderThatWasLocked)
{
    struct Case {
        const char* name;
        void (*change)(const fs::path& root, const fs::path& data);
        const char* locked;  // where the folder held now is
        const char* elsewhere;  // where the path now leads, to be left alone
    };
    const Case cases[] = {
        {"moved", [](const fs::path& r, const fs::path& d) { fs::rename(d, r / "moved"); }, "moved", "data"},
        {"link pointed elsewhere",
         [](const fs::path& r, const fs::path& d) {
             fs::create_directory(r / "other");
             fs::create_symlink(r / "other", r / "new-link");
             fs::rename(r / "new-link", d);
         },
         "first", "other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directories(root);
        if (std::string(c.locked) == "first") {
            fs::create_directory(root / "first");
            fs::create_directory_symlink(root / "first", data);
        }
        hold();
        ASSERT_TRUE(save(data / "store", "before"));
        c.change(root, data);

        ASSERT_TRUE(save(data / "store", "after"));
        ASSERT_TRUE(save(data / "Caches" / "page", "cached"));
        std::string bytes;
        int error = 0;
        EXPECT_TRUE(FileUtils::readFileAt((data / "store").string(), bytes, error));
        EXPECT_EQ(bytes, "after");
        testing::internal::CaptureStderr();
        EXPECT_EQ(FileUtils::setAside((data / "Caches" / "page").string(), "is odd"),
                  (data / "Caches" / "page.corrupt-1").string()) << "named by the path the game knows";
        testing::internal::GetCapturedStderr();

        const fs::path locked = root / c.locked;
        EXPECT_EQ(contentsOf(locked / "store"), "after");
        EXPECT_EQ(contentsOf(locked / "Caches" / "page.corrupt-1"), "cached");
        const fs::path elsewhere = root / c.elsewhere;
        EXPECT_TRUE(!fs::exists(elsewhere) || fs::is_empty(elsewhere)) << "something was made in " << elsewhere;
        DataFolder::release();
    }
}

// Removed: made again and locked before anything is written there. While
// another holder has it, nothing is (each change told once); once it may,
// what the other holder left goes aside, kept, and is never read as the
// game's own.
TEST_F(DataFolderTest, ARemovedFolderIsTakenAgainBeforeItIsWritten)
{
    hold();
    ASSERT_TRUE(save(data / "store", "mine"));
    fs::remove_all(data);
    // Another holder makes the folder anew and keeps its own state there.
    fs::create_directories(data / "Caches");
    std::ofstream(data / "store") << "theirs";
    std::ofstream(data / "settings") << "their settings";
    std::ofstream(data / "Caches" / "page") << "their page";
    std::ofstream(data / "store.tmp.AbC123") << "their half-written store";
    auto other = std::make_unique<DirectoryLock>();
    int error = 0;
    ASSERT_EQ(other->lock(data.string(), kLockFile, error), DirectoryLock::Result::Locked);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(save(data / "store", "mine, again"));
    EXPECT_FALSE(save(data / "store", "mine, again"));
    std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(contentsOf(data / "store"), "theirs");
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(logged, "\"" + data.string() + "\" was removed; making it again"), 1u) << logged;
    EXPECT_EQ(count(logged, "is in use by another instance"), 1u) << logged;

    other.reset();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(save(data / "store", "mine, at last"));
    EXPECT_TRUE(save(data / "store", "mine, once more"));
    EXPECT_TRUE(save(data / "Caches" / "page", "my page"));
    logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("is free again"), std::string::npos) << logged;
    EXPECT_EQ(contentsOf(data / "store"), "mine, once more");
    EXPECT_EQ(contentsOf(data / "store.corrupt-1"), "theirs") << "set aside once, before the first write";
    EXPECT_FALSE(fs::exists(data / "store.corrupt-2"));
    EXPECT_EQ(contentsOf(data / "Caches" / "page.corrupt-1"), "their page");
    EXPECT_FALSE(fs::exists(data / "store.tmp.AbC123")) << "a holder's leftovers go when it is taken";

    std::string bytes;
    EXPECT_FALSE(FileUtils::readFileAt((data / "settings").string(), bytes, error)) << "not the game's";
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(contentsOf(data / "settings"), "their settings");
    EXPECT_TRUE(FileUtils::readFileAt((data / "store").string(), bytes, error));
    EXPECT_EQ(bytes, "mine, once more");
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

}  // namespace
