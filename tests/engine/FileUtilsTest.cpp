#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PlantedFiles.h"
#include "platform/DataFolder.h"
#include "platform/DirectoryLock.h"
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
        cocos2d::DataFolder::release();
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

std::vector<std::string> namesIn(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A state file is read only when it is a regular file within the bound;
// anything else is refused at once, with a reason, and never read.
TEST_F(FileUtilsTest, ReadFileAtReadsOnlyRegularFilesWithinTheBound)
{
    for (const Planted& planted : plantedNonStores()) {
        SCOPED_TRACE(planted.name);
        const std::string path = (dir / "state").string();
        fs::remove_all(path);
        ASSERT_TRUE(planted.plant(path));
        const int result = runWithin(5, [&path] {
            std::string bytes;
            int error = 0;
            if (FileUtils::readFileAt(path, bytes, error)) return 1;
            if (!bytes.empty()) return 2;
            return error == FileUtils::kNotRegularFile ? 10 : error == EFBIG ? 11 : 3;
        });
        EXPECT_TRUE(result == 10 || result == 11) << "result " << result << " (-1: it blocked or ran out of memory)";
        EXPECT_TRUE(planted.intact(path));
    }

    struct Case {
        const char* name;
        std::string bytes;
        size_t bound;
        bool read;
        int error;
    } cases[] = {
        {"exactly the bound", std::string(100, 'x'), 100, true, 0},
        {"one byte past it", std::string(101, 'x'), 100, false, EFBIG},
        {"empty", "", 100, true, 0},
        {"the default bound", std::string(70000, '\0'), FileUtils::kMaxStateFileBytes, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir / "file", c.bytes);
        std::string bytes = "left from before";
        int error = 0;
        EXPECT_EQ(FileUtils::readFileAt((dir / "file").string(), bytes, error, c.bound), c.read);
        EXPECT_EQ(bytes, c.read ? c.bytes : "");
        if (!c.read) {
            EXPECT_EQ(error, c.error);
        }
    }

    // A link to a regular file is not followed; a missing file says so.
    ASSERT_EQ(::symlink((dir / "file").c_str(), (dir / "link").c_str()), 0);
    std::string bytes = "left from before";
    int error = 0;
    EXPECT_FALSE(FileUtils::readFileAt((dir / "link").string(), bytes, error));
    EXPECT_EQ(error, FileUtils::kNotRegularFile);
    EXPECT_EQ(bytes, "");
    EXPECT_FALSE(FileUtils::readFileAt((dir / "absent").string(), bytes, error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(FileUtils::readFileAt((dir / "file/below").string(), bytes, error));
    EXPECT_EQ(error, ENOTDIR);
}

// Each write has a temporary file of its own: a link planted under the
// temporary name an earlier version used is never followed, and its target
// keeps its bytes.
TEST_F(FileUtilsTest, DurableWriteNeverOpensWhatIsAlreadyThere)
{
    const fs::path store = dir / "UserDefault.xml";
    writeFile(dir / "elsewhere", "someone else's file");
    for (const char* planted : {".tmp", ".part", ".tmp.000000"}) {
        ASSERT_EQ(::symlink((dir / "elsewhere").c_str(), (store.string() + planted).c_str()), 0) << planted;
    }
    const std::vector<std::string> before = namesIn(dir);

    for (const std::string bytes : {"first", "second"}) {
        ASSERT_TRUE(FileUtils::writeFileDurably(store.string(), bytes));
        std::ifstream in(store, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(store))) << "the store is a file, no link renamed in";
    EXPECT_EQ(fs::status(store).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
        << "the player's own";
    std::ifstream elsewhere(dir / "elsewhere");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(elsewhere), {}), "someone else's file");
    std::vector<std::string> after = namesIn(dir);
    after.erase(std::find(after.begin(), after.end(), "UserDefault.xml"));
    EXPECT_EQ(after, before) << "the planted links stay as they were, and no temporary file is left";
}

// Whatever is in a state file's place is moved aside as it is, by a rename:
// the same thing (same inode) under the next free number, nothing read or
// copied, no link followed; the newest few are kept, and a directory is never
// removed.
TEST_F(FileUtilsTest, SetAsideRenamesWhatIsThereAndKeepsTheNewestFew)
{
    const std::string path = (dir / "state").string();
    // Numbers already taken, with a gap, and names of another shape.
    writeFile(dir / "state.corrupt-2", "earlier");
    ASSERT_EQ(::symlink((dir / "nowhere").c_str(), (dir / "state.corrupt-4").c_str()), 0);
    writeFile(dir / "state.corrupt-x", "not ours");
    writeFile(dir / "state.corrupt-20261213-010203", "not ours either");
    std::vector<Planted> things = plantedNonStores();
    // The directory first: it is among the older ones at the end.
    std::stable_partition(things.begin(), things.end(),
                          [](const Planted& p) { return std::string(p.name) == "directory"; });
    // A second name of a file elsewhere: that file is the same inode, its mode is not the game's.
    const fs::path shared = dir / "elsewhere" / "shared";
    things.push_back({"hard link to a file elsewhere",
                      [shared](const std::string& p) {
                          writeFile(shared, "someone else's");
                          fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write |
                                                      fs::perms::group_read | fs::perms::others_read);
                          return ::link(shared.c_str(), p.c_str()) == 0;
                      },
                      [shared](const std::string& p) {
                          struct stat kept, outside;
                          return ::lstat(p.c_str(), &kept) == 0 && ::stat(shared.c_str(), &outside) == 0 &&
                                 kept.st_ino == outside.st_ino && (outside.st_mode & 0777) == 0644;
                      }});
    things.push_back({"damaged file", [](const std::string& p) { writeFile(p, "<<damaged"); return true; },
                      [](const std::string& p) { return fs::is_regular_file(fs::symlink_status(p)); }});
    int next = 5;
    for (const Planted& planted : things) {
        SCOPED_TRACE(planted.name);
        ASSERT_TRUE(planted.plant(path));
        struct stat before;
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);
        testing::internal::CaptureStderr();
        const std::string aside = FileUtils::setAside(path, "is odd");
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_EQ(aside, path + ".corrupt-" + std::to_string(next));
        struct stat after;
        ASSERT_EQ(::lstat(aside.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "renamed, not copied";
        if (S_ISREG(after.st_mode) && before.st_nlink == 1) {
            EXPECT_EQ(after.st_mode & 0777, 0600u) << "a file set aside is the player's alone";
        } else {
            EXPECT_EQ(after.st_mode, before.st_mode) << "only renamed";
        }
        EXPECT_TRUE(planted.intact(aside));
        EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
        EXPECT_NE(logged.find("is odd; set aside as \"" + aside + "\""), std::string::npos) << logged;
        EXPECT_FALSE(copiesPrivateBytes(dir.string()));
        ++next;
    }
    // The five newest stay, and the directory among the older ones.
    std::vector<std::string> expected = {"elsewhere", "state.corrupt-20261213-010203", "state.corrupt-x"};
    for (int n = next - FileUtils::kKeptAsideCopies; n < next; ++n) {
        expected.push_back("state.corrupt-" + std::to_string(n));
    }
    for (int n = 1; n < next - FileUtils::kKeptAsideCopies; ++n) {
        if (fs::is_directory(fs::symlink_status(dir / ("state.corrupt-" + std::to_string(n))))) {
            expected.push_back("state.corrupt-" + std::to_string(n));
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(dir), expected);

    // Nothing there: nothing moved, and the log says why.
    testing::internal::CaptureStderr();
    EXPECT_EQ(FileUtils::setAside(path, "is odd"), "");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be set aside (No such file or directory)"),
              std::string::npos);
}

// The next number is one past the highest copy, long numbers too, and the
// five newest stay: the copy just made and the four highest older ones. Past
// the largest number a copy may have (a name planted by hand), the lowest free
// one is taken, and the copy just made is never among those removed. The same
// in a plain folder and in the data folder the game holds, which its start has
// listed already (removing what a killed save left).
TEST_F(FileUtilsTest, SetAsideCountsLongNumbersAndKeepsTheNewestPastTheLargest)
{
    const char kMax[] = "999999999999999999";
    const std::string path = (dir / "state").string();
    struct Case {
        std::vector<std::string> before;  // numbers already there
        std::string made;                 // the number the copy gets
        std::vector<std::string> after;   // the numbers left
    };
    const Case cases[] = {
        {{"1", "2", "3", "10"}, "11", {"1", "10", "11", "2", "3"}},
        {{"2", "50"}, "51", {"2", "50", "51"}},
        {{"1", "2", "3", "4", "5", "6"}, "7", {"3", "4", "5", "6", "7"}},
        {{"3", "9999999999"}, "10000000000", {"10000000000", "3", "9999999999"}},
        {{"2", "3", "4", "5", "12345678901"}, "12345678902", {"12345678901", "12345678902", "3", "4", "5"}},
        {{"2", kMax}, "1", {"1", "2", kMax}},
        {{"1", "2", "3", "4", "5", kMax}, "6", {"3", "4", "5", "6", kMax}},
        // Five older ones, all numbered above the copy just made.
        {{"2", "3", "4", "5", kMax}, "1", {"1", "3", "4", "5", kMax}},
        // Not the game's names: more digits than it writes, or a leading zero.
        {{"0007", "1234567890123456789"}, "1", {"0007", "1", "1234567890123456789"}},
    };
    const char kLockFile[] = "game.lock";
    for (const bool held : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(held ? "held data folder" : "plain folder") + ", made " + c.made);
            fs::remove_all(dir);
            fs::create_directories(dir);
            for (const std::string& n : c.before) {
                writeFile(dir / ("state.corrupt-" + n), n);
            }
            writeFile(path, "damaged");
            std::vector<std::string> expected;
            if (held) {
                // The game's start: the folder locked, and a half-written save listed and removed.
                writeFile(dir / "state.tmp.Ab3dE9", "half a save");
                int error = 0;
                testing::internal::CaptureStderr();
                const bool locked = cocos2d::DataFolder::hold(dir.string() + "/", kLockFile, error) ==
                                    cocos2d::DirectoryLock::Result::Locked;
                testing::internal::GetCapturedStderr();
                ASSERT_TRUE(locked);
                ASSERT_FALSE(fs::exists(dir / "state.tmp.Ab3dE9")) << "the start did not clean the folder";
                expected.push_back(kLockFile);
            }
            testing::internal::CaptureStderr();
            const std::string aside = FileUtils::setAside(path, "is odd");
            testing::internal::GetCapturedStderr();
            cocos2d::DataFolder::release();
            EXPECT_EQ(aside, path + ".corrupt-" + c.made);
            for (const std::string& n : c.after) {
                expected.push_back("state.corrupt-" + n);
            }
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(namesIn(dir), expected);
        }
    }
}

// What a writer killed half-way leaves is removed; anything else than a
// regular file at a temporary name is another holder's, which a write
// stopped as it traded places with it left there: it is set aside under the
// name it stands for, as it is, never removed. Nothing else is touched.
TEST_F(FileUtilsTest, StaleTemporariesAreRemovedAndNothingElse)
{
    writeFile(dir / "UserDefault.xml.tmp.Ab3dE9", "half a store");
    writeFile(dir / "native-settings.json.tmp.zzzzzz", "half the settings");
    const std::vector<std::string> kept = {"UserDefault.xml", "UserDefault.xml.tmp", "a.tmp.abc", "a.tmp.abcdefg",
                                           "a.tmp.abc-ef"};
    for (const std::string& name : kept) {
        writeFile(dir / name, name);
    }
    struct Leftover {
        const char* name;
        const char* aside;
    };
    const Leftover leftovers[] = {
        {"dir.tmp.ABCDEF", "dir.corrupt-1"},
        {"link.tmp.ABCDEF", "link.corrupt-1"},
        {"fifo.tmp.ABCDEF", "fifo.corrupt-3"},
    };
    fs::create_directory(dir / "dir.tmp.ABCDEF");
    writeFile(dir / "dir.tmp.ABCDEF" / "inside", "theirs");
    ASSERT_EQ(::symlink((dir / "UserDefault.xml").c_str(), (dir / "link.tmp.ABCDEF").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir / "fifo.tmp.ABCDEF").c_str(), 0600), 0);
    writeFile(dir / "fifo.corrupt-2", "set aside before");
    std::vector<ino_t> inodes;
    for (const Leftover& leftover : leftovers) {
        struct stat st;
        ASSERT_EQ(::lstat((dir / leftover.name).c_str(), &st), 0);
        inodes.push_back(st.st_ino);
    }

    testing::internal::CaptureStderr();
    EXPECT_EQ(FileUtils::removeStaleTemporaries(dir.string()), 2);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("2 temporary file"), std::string::npos);
    std::vector<std::string> expected = kept;
    expected.push_back("fifo.corrupt-2");
    for (size_t i = 0; i < std::size(leftovers); ++i) {
        SCOPED_TRACE(leftovers[i].name);
        expected.push_back(leftovers[i].aside);
        struct stat st;
        ASSERT_EQ(::lstat((dir / leftovers[i].aside).c_str(), &st), 0);
        EXPECT_EQ(st.st_ino, inodes[i]) << "renamed, as it is";
        EXPECT_NE(logged.find((dir / leftovers[i].name).string() + "\" was left by another holder of the data "
                              "folder at a save's temporary name; set aside as \"" +
                              (dir / leftovers[i].aside).string() + "\""),
                  std::string::npos)
            << logged;
    }
    EXPECT_TRUE(fs::is_regular_file(dir / "dir.corrupt-1" / "inside")) << "emptied";
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(dir), expected);
}

}  // namespace
