#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/FileUtils.h"

using cocos2d::FileUtils;
namespace fs = std::filesystem;

namespace {

// What each fsync synced, and what the file being written held at that moment.
struct Sync {
    std::string path;
    std::string target;  // "(none)" when there was no file
};

std::mutex s_mutex;
bool s_recording = false;
std::string s_target;
std::vector<Sync> s_syncs;

std::string contentsOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "(none)";
}

}  // namespace

// Every fsync of this test program comes here first (a definition in the
// program goes before the C library's), and goes on to the C library's.
extern "C" int fsync(int fd)
{
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        if (s_recording) {
            std::string path(4096, '\0');
            const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), &path[0], path.size());
            path.resize(n > 0 ? size_t(n) : 0);
            s_syncs.push_back({path, contentsOf(s_target)});
        }
    }
    static const auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return next(fd);
}

namespace {

std::vector<Sync> syncsWhile(const std::string& target, const std::function<void()>& write)
{
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_recording = true;
        s_target = target;
        s_syncs.clear();
    }
    write();
    std::lock_guard<std::mutex> lock(s_mutex);
    s_recording = false;
    return s_syncs;
}

// A durable write syncs its bytes before they take the file's name, and the
// folder once they have it: else a crash can leave the old file, or none,
// after the game said it saved.
TEST(DurableWriteSyncTest, BytesSyncedBeforeTheRenameAndTheFolderAfter)
{
    char pattern[] = "/tmp/zq-sync-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = fs::canonical(pattern);
    struct Case {
        const char* name;
        const char* before;  // what the file holds before the write
        std::function<bool(const std::string&)> write;
    };
    const Case cases[] = {
        {"a replaced file", "old bytes", [](const std::string& path) {
             return FileUtils::writeFileDurably(path, "new bytes");
         }},
        {"a new file", "(none)", [](const std::string& path) {
             return FileUtils::writeFileDurably(path, "new bytes");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / c.name).string();
        if (std::string(c.before) != "(none)") {
            ASSERT_TRUE(FileUtils::writeFileDurably(path, c.before));
        }
        bool written = false;
        const std::vector<Sync> syncs = syncsWhile(path, [&] { written = c.write(path); });
        ASSERT_TRUE(written);
        std::string seen;
        bool bytesFirst = false;
        bool folderAfter = false;
        for (const Sync& sync : syncs) {
            seen += sync.path + " (the file: " + sync.target + ")\n";
            bytesFirst |= sync.path.rfind(path + ".tmp.", 0) == 0 && sync.target == c.before && !folderAfter;
            folderAfter |= sync.path == dir.string() && sync.target == "new bytes" && bytesFirst;
        }
        EXPECT_TRUE(bytesFirst && folderAfter) << "synced:\n" << seen;
    }
    fs::remove_all(dir);
}

}  // namespace
