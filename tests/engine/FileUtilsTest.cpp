#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FileUtils.h"

using cocos2d::FileUtils;
namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A scratch directory, and the FileUtils settings put back afterwards so other
// tests in this binary see the shared instance as they left it.
class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zq-fileutils-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        savedSearchPaths = FileUtils::getInstance()->getSearchPaths();
    }
    void TearDown() override
    {
        FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        fs::remove_all(dir);
    }

    fs::path dir;
    std::vector<std::string> savedSearchPaths;
};

TEST_F(FileUtilsTest, SearchPathsResolveInOrderAndMissingFilesLogOnce)
{
    writeFile(dir / "first/shared.txt", "from first");
    writeFile(dir / "second/shared.txt", "from second");
    writeFile(dir / "second/sub/only.txt", "nested");
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({(dir / "first").string(), (dir / "second").string() + "/"});

    EXPECT_EQ(files->fullPathForFilename("shared.txt"), (dir / "first/shared.txt").string());
    EXPECT_EQ(files->getStringFromFile("shared.txt"), "from first");
    EXPECT_EQ(files->getStringFromFile("sub/only.txt"), "nested");
    EXPECT_EQ(files->getStringFromFile((dir / "second/shared.txt").string()), "from second");

    // A search path put in front wins, and a file created later is found.
    files->addSearchPath((dir / "third").string(), true);
    writeFile(dir / "third/shared.txt", "from third");
    EXPECT_EQ(files->getStringFromFile("shared.txt"), "from third");

    testing::internal::CaptureStderr();
    EXPECT_FALSE(files->isFileExist("absent.png"));
    std::string quiet = testing::internal::GetCapturedStderr();
    EXPECT_EQ(quiet, "") << "asking whether a file exists is not an error";

    testing::internal::CaptureStderr();
    EXPECT_EQ(files->fullPathForFilename("absent.png"), "");
    EXPECT_TRUE(files->getDataFromFile("absent.png").empty());
    std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("\"absent.png\""), std::string::npos) << logged;
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 2) << logged;

    // A directory is not a file.
    EXPECT_FALSE(files->isFileExist("sub"));
}

TEST_F(FileUtilsTest, DataKeepsEveryByte)
{
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\xff", 11);
    writeFile(dir / "pic.png", bytes);
    FileUtils::getInstance()->setSearchPaths({dir.string()});
    std::vector<unsigned char> data = FileUtils::getInstance()->getDataFromFile("pic.png");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithSlash)
{
    // The default lives under XDG_DATA_HOME; pointing that here keeps the
    // test out of the real home directory.
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    EXPECT_EQ(FileUtils::getDefaultWritablePath(), (dir / "xdg/engine_tests/").string());
    FileUtils* files = FileUtils::getInstance();
    std::string saved = files->getWritablePath();
    if (oldXdg) {
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }

    std::string deep = (dir / "a/b/c").string();
    ASSERT_TRUE(files->setWritablePath(deep));
    EXPECT_EQ(files->getWritablePath(), deep + "/");
    EXPECT_TRUE(fs::is_directory(deep));

    // A path through a regular file cannot be made: the old one stays.
    writeFile(dir / "plain", "x");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(files->setWritablePath((dir / "plain/sub").string()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("plain/sub"), std::string::npos);
    EXPECT_EQ(files->getWritablePath(), deep + "/");

    files->setWritablePath(saved);
}

}  // namespace
