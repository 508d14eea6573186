#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/FileUtils.h"

// Things that are no store, put where a store file is expected: each must be
// refused at once (never waited for, never read without bound) and left as it
// was.
struct Planted {
    const char* name;
    // Puts it at `path`.
    std::function<bool(const std::string& path)> plant;
    // It is still there, as it was planted.
    std::function<bool(const std::string& path)> intact;
};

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
