#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "platform/FileUtils.h"

// Things that are no store, put where a store file is expected: each must be
// refused at once (never waited for, never read without bound, no link
// followed) and set aside as it is.
struct Planted {
    const char* name;
    // Puts it at `path`.
    std::function<bool(const std::string& path)> plant;
    // It is still there, as it was planted.
    std::function<bool(const std::string& path)> intact;
};

// A private file of the player's in another folder ("elsewhere/" beside the
// store), which a link in place of the store points to: never to be read.
const char kPrivateBytes[] = "private: no store of the game's";

inline std::string privateFileBeside(const std::string& path)
{
    return (std::filesystem::path(path).parent_path() / "elsewhere" / "private").string();
}

inline std::vector<Planted> plantedNonStores()
{
    namespace fs = std::filesystem;
    auto isFifo = [](const std::string& p) {
        struct stat st;
        return ::lstat(p.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    };
    return {
        {"FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, isFifo},
        {"link to /dev/zero", [](const std::string& p) { return ::symlink("/dev/zero", p.c_str()) == 0; },
         [](const std::string& p) { return fs::is_symlink(p) && fs::read_symlink(p) == "/dev/zero"; }},
        {"link to a private file elsewhere",
         [](const std::string& p) {
             const std::string target = privateFileBeside(p);
             fs::create_directories(fs::path(target).parent_path());
             int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
             bool ok = fd >= 0 && ::write(fd, kPrivateBytes, sizeof kPrivateBytes - 1) ==
                                      static_cast<ssize_t>(sizeof kPrivateBytes - 1);
             if (fd >= 0) ::close(fd);
             return ok && ::symlink(target.c_str(), p.c_str()) == 0;
         },
         [](const std::string& p) {
             // The target is found through the link's own text, wherever the link now is.
             return fs::is_symlink(p) && fs::read_symlink(p).parent_path().filename() == "elsewhere" &&
                    fs::file_size(fs::read_symlink(p)) == sizeof kPrivateBytes - 1;
         }},
        {"directory", [](const std::string& p) { return fs::create_directory(p); },
         [](const std::string& p) { return fs::is_directory(fs::symlink_status(p)); }},
        // Sparse: a byte past the bound costs no disk.
        {"file past the size bound",
         [](const std::string& p) {
             int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
             bool ok = fd >= 0 &&
                       ::ftruncate(fd, static_cast<off_t>(cocos2d::FileUtils::kMaxStateFileBytes + 1)) == 0;
             if (fd >= 0) ::close(fd);
             return ok;
         },
         [](const std::string& p) {
             std::error_code ec;
             return fs::is_regular_file(fs::symlink_status(p)) &&
                    fs::file_size(p, ec) == cocos2d::FileUtils::kMaxStateFileBytes + 1;
         }},
    };
}

// True when a regular file directly in `dir` holds the private file's bytes.
inline bool copiesPrivateBytes(const std::string& dir)
{
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!fs::is_regular_file(fs::symlink_status(entry.path()))) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.find(kPrivateBytes) != std::string::npos) return true;
    }
    return false;
}

// Runs `body` in a child process that is killed after `seconds`: a read that
// blocks fails the test instead of hanging it. Returns body's result, or -1
// when the child did not run to its end.
inline int runWithin(unsigned seconds, const std::function<int()>& body)
{
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::alarm(seconds);
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
