#include "platform/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "base/ccLog.h"
#include "platform/DataFolder.h"
#include "testing/EngineTesting.h"
#include "testing/WriteFault.h"

namespace cocos2d {

namespace {

FileUtils* s_instance = nullptr;
std::atomic<int> s_lastWriteError{0};

// The program's own name names its data directory.
std::string applicationDirName()
{
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) {
        return "cocos2d-app";
    }
    std::string path(buffer, static_cast<size_t>(n));
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string withTrailingSlash(std::string dir)
{
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

bool isRegularFile(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string homeDirectory()
{
    const char* home = std::getenv("HOME");
    if (home && *home) {
        return home;
    }
    // A service started without HOME still has a passwd entry.
    struct passwd pw;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return "/tmp";
}

// The folder the default data directory goes in, and the home it lies below
// (empty when XDG_DATA_HOME names the folder).
std::string defaultDataBase(std::string* home)
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    home->clear();
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    if (xdg && xdg[0] == '/') {
        return xdg;
    }
    *home = homeDirectory();
    return *home + "/.local/share";
}

}  // namespace

FileUtils* FileUtils::getInstance()
{
    if (!s_instance) {
        s_instance = new FileUtils();
    }
    return s_instance;
}

void FileUtils::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

bool FileUtils::isAbsolutePath(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const
{
    struct stat st;
    return !dirPath.empty() && ::stat(dirPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FileUtils::resolve(const std::string& filename) const
{
    if (filename.empty()) {
        return std::string();
    }
    if (isAbsolutePath(filename)) {
        return isRegularFile(filename) ? filename : std::string();
    }

    std::lock_guard<std::mutex> lock(_mutex);
    auto cached = _fullPathCache.find(filename);
    if (cached != _fullPathCache.end()) {
        return cached->second;
    }
    std::string found;
    if (_searchPaths.empty()) {
        if (isRegularFile(filename)) {
            found = filename;
        }
    } else {
        for (const std::string& dir : _searchPaths) {
            std::string candidate = dir + filename;
            if (isRegularFile(candidate)) {
                found = candidate;
                break;
            }
        }
    }
    // Only hits are cached: a file that appears later must still be found.
    if (!found.empty()) {
        _fullPathCache.emplace(filename, found);
    }
    return found;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const
{
    std::string path = resolve(filename);
    if (path.empty()) {
        log("FileUtils: file not found: \"%s\"", escapeForLog(filename).c_str());
    }
    return path;
}

bool FileUtils::isFileExist(const std::string& filename) const
{
    return !resolve(filename).empty();
}

bool FileUtils::readWhole(const std::string& filename, std::string& out) const
{
    out.clear();
    std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        log("FileUtils: cannot open \"%s\": %s", escapeForLog(path).c_str(), std::strerror(errno));
        return false;
    }
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        out.append(buffer, n);
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        log("FileUtils: cannot read \"%s\"", escapeForLog(path).c_str());
        out.clear();
        return false;
    }
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const
{
    std::string text;
    readWhole(filename, text);
    return text;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const
{
    std::string bytes;
    readWhole(filename, bytes);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

void FileUtils::addSearchPath(const std::string& dir, bool front)
{
    std::lock_guard<std::mutex> lock(_mutex);
    std::string path = withTrailingSlash(dir);
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), path);
    } else {
        _searchPaths.push_back(path);
    }
    _fullPathCache.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths.clear();
    for (const std::string& dir : dirs) {
        _searchPaths.push_back(withTrailingSlash(dir));
    }
    _fullPathCache.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _searchPaths;
}

std::string FileUtils::getDefaultWritablePath()
{
    std::string home;
    return withTrailingSlash(defaultDataBase(&home)) + applicationDirName() + "/";
}

std::string FileUtils::missingHomeFolder()
{
    std::string home;
    defaultDataBase(&home);
    return home.empty() || isFolder(home) ? std::string() : home;
}

std::string FileUtils::getWritablePath() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (_writablePath.empty()) {
        _writablePath = getDefaultWritablePath();
        const std::string home = missingHomeFolder();
        if (!home.empty()) {
            log("FileUtils: the home folder \"%s\" does not exist; no data directory is made under it",
                escapeForLog(home).c_str());
        } else if (!createDirectory(_writablePath)) {
            log("FileUtils: cannot create the data directory \"%s\": %s", escapeForLog(_writablePath).c_str(),
                std::strerror(errno));
        }
    }
    return _writablePath;
}

bool FileUtils::setWritablePath(const std::string& dir)
{
    if (dir.empty()) {
        log("FileUtils: empty data directory ignored");
        return false;
    }
    std::string path = withTrailingSlash(dir);
    if (!createDirectory(path)) {
        log("FileUtils: cannot create the data directory \"%s\": %s", escapeForLog(path).c_str(), std::strerror(errno));
        return false;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _writablePath = path;
    return true;
}

bool FileUtils::createDirectory(const std::string& dirPath)
{
    if (dirPath.empty()) {
        errno = ENOENT;
        return false;
    }
    std::string path = dirPath;
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            return true;
        }
        errno = ENOTDIR;
        return false;
    }
    // Make each missing ancestor in turn.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/') {
            std::string prefix = path.substr(0, pos);
            if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

std::string directoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder that holds `path`, open, and the name in it: the data folder
// the game holds when the path lies in it, else the folder by its path (made
// first for a write). False, errno set, when it cannot be opened.
bool openFolderOf(const std::string& path, bool forWrite, DataFolder::Target& target)
{
    switch (DataFolder::openFolderOf(path, forWrite, target)) {
    case DataFolder::Open::Opened:
        return true;
    case DataFolder::Open::Refused:
        return false;
    case DataFolder::Open::Outside:
        break;
    }
    target = DataFolder::Target();
    target.dirPath = directoryOf(path);
    target.name = baseNameOf(path);
    if (target.name.empty()) {
        errno = EISDIR;
        return false;
    }
    if (forWrite && !FileUtils::createDirectory(target.dirPath)) {
        return false;
    }
    target.dirFd = ::open(target.dirPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return target.dirFd >= 0;
}

std::string pathIn(const std::string& dirPath, const std::string& name)
{
    return (dirPath == "/" ? dirPath : dirPath + "/") + name;
}

bool writeAll(int fd, const std::string& text)
{
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// A write's own temporary file: "<name>.tmp." and six letters or digits.
const char kTemporaryInfix[] = ".tmp.";
const size_t kTemporarySuffixLength = 6;
const char kTemporaryLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool isTemporaryName(const std::string& name)
{
    const size_t infix = sizeof kTemporaryInfix - 1;
    if (name.size() <= infix + kTemporarySuffixLength) {
        return false;
    }
    const size_t at = name.size() - kTemporarySuffixLength - infix;
    if (name.compare(at, infix, kTemporaryInfix) != 0) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<long>(at + infix), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// Creates a new, empty temporary file beside `name` in the open folder and
// opens it for writing. O_EXCL with O_NOFOLLOW: whatever is already at a
// name (a file, a link planted where a writer is expected) makes it try
// another name, never opens it. Made with `mode` less the umask (the
// player's state: for the player alone). -1 with errno set when none could
// be made.
int createTemporaryFile(int dirFd, const std::string& name, std::string& tmpName, mode_t mode = 0600)
{
    // Each thread draws its own names (the URL cache writes from its download threads), and so
    // does each process: a forked child would otherwise draw the very names its parent draws next.
    thread_local std::mt19937_64 draw;
    thread_local pid_t seededFor = 0;
    if (seededFor != ::getpid()) {
        seededFor = ::getpid();
        std::random_device device;
        draw.seed((static_cast<uint64_t>(device()) << 32) ^ device() ^ static_cast<uint64_t>(seededFor));
    }
    const size_t letters = sizeof kTemporaryLetters - 1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = name + kTemporaryInfix;
        for (size_t i = 0; i < kTemporarySuffixLength; ++i) {
            candidate += kTemporaryLetters[draw() % letters];
        }
        int fd = ::openat(dirFd, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            tmpName = candidate;
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

const char kAsideInfix[] = ".corrupt-";
// The numbers of the copies set aside; more digits are no name the game made.
const size_t kAsideDigits = 18;
const long long kLargestAside = 999999999999999999LL;

// The number N of a name "<base>.corrupt-N", or -1 for any other name.
long long asideNumber(const std::string& name, const std::string& base)
{
    const std::string prefix = base + kAsideInfix;
    if (name.size() <= prefix.size() || name.size() > prefix.size() + kAsideDigits ||
        name.compare(0, prefix.size(), prefix) != 0) {
        return -1;
    }
    if (name[prefix.size()] == '0') {
        return -1;  // the game counts from 1, without leading zeros
    }
    long long number = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return -1;
        }
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

// A listing of the open folder from its first entry, on a descriptor of its
// own (closedir closes that one, not `dirFd`); null when it cannot be read.
// The folder is opened afresh: a duplicate of `dirFd` would share its read
// position, which an earlier listing through `dirFd` (or through another
// duplicate of it) leaves at the end, and two listings at once would move
// each other's. Only a folder that may no
// longer be opened (its permissions changed meanwhile) is listed through a
// duplicate, rewound first.
DIR* openListing(int dirFd)
{
    int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool duplicate = listFd < 0;
    if (duplicate) {
        listFd = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    }
    DIR* folder = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!folder) {
        if (listFd >= 0) {
            ::close(listFd);
        }
        return nullptr;
    }
    if (duplicate) {
        ::rewinddir(folder);
    }
    return folder;
}

// The numbers of the names "<base>.corrupt-N" in the open directory, ascending.
std::vector<long long> asideNumbers(int dirFd, const std::string& base)
{
    std::vector<long long> numbers;
    DIR* folder = openListing(dirFd);
    if (!folder) {
        return numbers;
    }
    while (const dirent* entry = ::readdir(folder)) {
        long long number = asideNumber(entry->d_name, base);
        if (number >= 0) {
            numbers.push_back(number);
        }
    }
    ::closedir(folder);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The number to try first: one past the highest; past the largest number a
// copy may have (only a name planted by hand gets there), the lowest free one.
long long firstAsideNumber(const std::vector<long long>& numbers)
{
    if (numbers.empty()) {
        return 1;
    }
    if (numbers.back() < kLargestAside) {
        return numbers.back() + 1;
    }
    long long next = 1;
    for (long long taken : numbers) {
        if (taken == next) {
            ++next;
        } else if (taken > next) {
            break;
        }
    }
    return next;
}

// Renames `from` to `to` in the open directory, never replacing what is at `to`.
bool renameWithoutReplacing(int dirFd, const std::string& from, const std::string& to)
{
    if (::renameat2(dirFd, from.c_str(), dirFd, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        return false;
    }
    // A file system without that rename: a second name never replaces
    // either. Only for what takes one (a directory does not): then a plain
    // rename to a name seen free, in the folder this process holds locked.
    if (::linkat(dirFd, from.c_str(), dirFd, to.c_str(), 0) == 0) {
        ::unlinkat(dirFd, from.c_str(), 0);
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    struct stat st;
    if (::fstatat(dirFd, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(dirFd, from.c_str(), dirFd, to.c_str()) == 0;
}

// How a thing gets its name "<base>.corrupt-N": renamed to it, or given it
// as a second name (it stays at `base` too, until a new file is renamed
// over it there, so that the name never stands empty).
enum class Aside { Rename, Link };

// Gives what is at `from` in the open folder the name "<base>.corrupt-N", N
// one past the highest such name there (`numbers`, ascending, are theirs),
// never replacing a name taken. The new name, or "" with the reason in
// `error`.
std::string placeAside(int dirFd, const std::string& from, const std::string& base, Aside how,
                       std::vector<long long>& numbers, int& error)
{
    numbers = asideNumbers(dirFd, base);
    if (how == Aside::Link && testing::failLinkIfInjected(from)) {
        error = errno;
        return std::string();
    }
    long long next = firstAsideNumber(numbers);
    for (const long long last = next + 1000;; ++next) {
        if (next > last || next > kLargestAside) {
            error = EEXIST;
            return std::string();
        }
        const std::string aside = base + kAsideInfix + std::to_string(next);
        const bool placed = how == Aside::Rename
                                ? renameWithoutReplacing(dirFd, from, aside)
                                : ::linkat(dirFd, from.c_str(), dirFd, aside.c_str(), 0) == 0;
        if (placed) {
            return aside;
        }
        if (errno != EEXIST) {
            error = errno;
            return std::string();
        }
    }
}

// What follows a thing set aside as `aside` (once it has no other name in
// the folder): its mode, the older copies pruned, the folder synced.
void settleAside(int dirFd, const std::string& dir, const std::string& base, const std::string& aside,
                 std::vector<long long> numbers)
{
    // A file set aside is for the player alone, as the stores are (an older
    // store may have been readable by all). A file with other names (a hard
    // link) is also another file, elsewhere, whose mode is not the game's.
    struct stat st;
    if (::fstatat(dirFd, aside.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        st.st_nlink == 1 && (st.st_mode & 077) != 0) {
        ::fchmodat(dirFd, aside.c_str(), st.st_mode & 0700, 0);
    }
    // The oldest go, never the one just made; a directory set aside is not
    // the game's to empty, and stays.
    const long long made = asideNumber(aside, base);
    numbers.erase(std::remove(numbers.begin(), numbers.end(), made), numbers.end());
    const size_t older = FileUtils::kKeptAsideCopies - 1;
    for (size_t i = 0; i + older < numbers.size(); ++i) {
        ::unlinkat(dirFd, (base + kAsideInfix + std::to_string(numbers[i])).c_str(), 0);
    }
    if (::fsync(dirFd) != 0) {
        log("FileUtils: cannot sync \"%s\": %s", escapeForLog(dir).c_str(), std::strerror(errno));
    }
}

// Copies the regular file `name` in the open folder to "<name>.corrupt-N"
// beside it: its bytes go to a temporary file of their own, which is synced
// and then given that name (never replacing one), so that a copy that is
// there is whole. The copy's name, or "" with the reason in `error`, and
// nothing left behind.
std::string copyAside(int dirFd, const std::string& name, std::vector<long long>& numbers, int& error)
{
    const int from = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (from < 0) {
        error = errno;
        return std::string();
    }
    struct stat st;
    std::string copyName;
    int to = -1;
    if (::fstat(from, &st) != 0) {
        error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        error = EINVAL;  // swapped for something else meanwhile
    } else if ((to = createTemporaryFile(dirFd, name, copyName)) < 0) {
        error = errno;
    } else {
        error = 0;
    }
    char buffer[65536];
    while (error == 0) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 || !writeAll(to, std::string(buffer, static_cast<size_t>(n)))) {
            error = errno;
        }
    }
    ::close(from);
    if (to >= 0) {
        if (error == 0 && ::fsync(to) != 0) {
            error = errno;
        }
        if (::close(to) != 0 && error == 0) {
            error = errno;
        }
    }
    std::string aside;
    if (error == 0) {
        aside = placeAside(dirFd, copyName, name, Aside::Rename, numbers, error);
    }
    if (aside.empty() && to >= 0) {
        ::unlinkat(dirFd, copyName.c_str(), 0);
    }
    return aside;
}

// Renames `from` to `to` in the open folder, trading their places: what was
// at `to` is at `from` after. False, errno set, when it cannot be done (EINVAL
// or ENOSYS: a file system without such a rename).
bool tradePlaces(int dirFd, const std::string& from, const std::string& to)
{
    if (testing::failExchangeIfInjected(to)) {
        return false;
    }
    return ::renameat2(dirFd, from.c_str(), dirFd, to.c_str(), RENAME_EXCHANGE) == 0;
}

void logSetAside(const std::string& dirPath, const std::string& name, const std::string& why, const std::string& aside)
{
    log("FileUtils: \"%s\" %s; set aside as \"%s\", a new one is saved in its place",
        escapeForLog(pathIn(dirPath, name)).c_str(), why.c_str(), escapeForLog(pathIn(dirPath, aside)).c_str());
}

const char kLeftByAnother[] = "was left by another holder of the data folder";

// Another holder's thing that a save stopped half-way left at its temporary
// name "<name>.tmp.XXXXXX": it gets the name "<name>.corrupt-N" it was to
// have, as anything set aside beside <name> does, and is never removed.
void setAsideFromTemporaryName(int dirFd, const std::string& dirPath, const std::string& tmpName)
{
    const std::string base = tmpName.substr(0, tmpName.size() - kTemporarySuffixLength - (sizeof kTemporaryInfix - 1));
    std::vector<long long> numbers;
    int error = 0;
    const std::string aside = placeAside(dirFd, tmpName, base, Aside::Rename, numbers, error);
    if (aside.empty()) {
        log("FileUtils: \"%s\" %s and cannot be set aside (%s); it stays as it is",
            escapeForLog(pathIn(dirPath, tmpName)).c_str(), kLeftByAnother, std::strerror(error));
        return;
    }
    settleAside(dirFd, dirPath, base, aside, numbers);
    log("FileUtils: \"%s\" %s at a save's temporary name; set aside as \"%s\"",
        escapeForLog(pathIn(dirPath, tmpName)).c_str(), kLeftByAnother, escapeForLog(pathIn(dirPath, aside)).c_str());
}

// Puts the synced temporary file `tmpName` in place of `name`: a plain
// rename, or, where another holder left something at the name, that thing
// is kept as "<name>.corrupt-N" and a whole thing stands at `name` at every
// instant, whenever the program is stopped:
// - it first gets that second name (a hard link), then the rename replaces
//   only the name;
// - where no second name can be made (a file system without hard links, a
//   file at its link limit, a full folder), a regular file is first copied
//   to that name (synced), then the rename replaces it;
// - anything else (a folder, a FIFO, a link) trades places with the
//   temporary file in one rename, then goes from the temporary's name to
//   its own (stopped in between, it stays under the temporary's name, and
//   the next start's cleaning, which removes only regular files, gives it
//   its own);
// - only where no such rename exists either (a folder on vfat), it is
//   renamed aside first, and for that moment no file stands at `name`.
// 0, or the error that left `name` as it was.
int putInPlace(const DataFolder::Target& target, const std::string& tmpName)
{
    const int dirFd = target.dirFd;
    std::string aside;
    std::vector<long long> numbers;
    int error = 0;
    enum { Plain, Kept, RenamedAside } how = Plain;
    if (target.foreign) {
        aside = placeAside(dirFd, target.name, target.name, Aside::Link, numbers, error);
        how = Kept;
        struct stat st;
        if (aside.empty() && error != EEXIST && error != ENOENT &&
            ::fstatat(dirFd, target.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISREG(st.st_mode)) {
                aside = copyAside(dirFd, target.name, numbers, error);
            } else if (tradePlaces(dirFd, tmpName, target.name)) {
                testing::takeStepDone();
                numbers = asideNumbers(dirFd, target.name);
                aside = placeAside(dirFd, tmpName, target.name, Aside::Rename, numbers, error);
                if (aside.empty()) {
                    log("FileUtils: \"%s\" %s; set aside as \"%s\" (%s), a new one is saved in its place",
                        escapeForLog(pathIn(target.dirPath, target.name)).c_str(), kLeftByAnother,
                        escapeForLog(pathIn(target.dirPath, tmpName)).c_str(), std::strerror(error));
                    return 0;
                }
                testing::takeStepDone();
                settleAside(dirFd, target.dirPath, target.name, aside, numbers);
                logSetAside(target.dirPath, target.name, kLeftByAnother, aside);
                return 0;
            } else if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
                aside = placeAside(dirFd, target.name, target.name, Aside::Rename, numbers, error);
                how = RenamedAside;
            } else {
                error = errno;
            }
        }
        if (aside.empty() && error == ENOENT) {
            how = Plain;  // gone meanwhile: nothing to set aside
        } else if (aside.empty()) {
            log("FileUtils: \"%s\" %s and cannot be set aside (%s); it stays as it is, and nothing is saved over it",
                escapeForLog(pathIn(target.dirPath, target.name)).c_str(), kLeftByAnother, std::strerror(error));
            return error;
        } else {
            testing::takeStepDone();
        }
    }
    if (::renameat(dirFd, tmpName.c_str(), dirFd, target.name.c_str()) != 0) {
        error = errno;
        if (how == Kept) {
            // The second name or copy goes; the thing itself stays at its name.
            ::unlinkat(dirFd, aside.c_str(), 0);
        } else if (how == RenamedAside) {
            renameWithoutReplacing(dirFd, aside, target.name);
        }
        return error;
    }
    if (how != Plain) {
        testing::takeStepDone();
        settleAside(dirFd, target.dirPath, target.name, aside, numbers);
        logSetAside(target.dirPath, target.name, kLeftByAnother, aside);
    }
    return 0;
}

// Writes `text` to a new temporary file beside `name` in the open folder
// (synced first when `sync`) and closes it: 0 with its name in `tmpName`, or
// the error, with no temporary file left. Its mode is `mode` less the umask.
int writeTemporary(int dirFd, const std::string& name, const std::string& text, bool sync, std::string& tmpName,
                   mode_t mode = 0600)
{
    const int fd = createTemporaryFile(dirFd, name, tmpName, mode);
    if (fd < 0) {
        return errno;
    }
    int error = 0;
    if (!writeAll(fd, text) || (sync && ::fsync(fd) != 0)) {
        error = errno;
    }
    // A file system may report a failed write only at close.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlinkat(dirFd, tmpName.c_str(), 0);
    }
    return error;
}

bool writeThroughTemporary(const std::string& path, const std::string& text)
{
    DataFolder::Target target;
    if (!openFolderOf(path, true, target)) {
        s_lastWriteError = errno;
        log("FileUtils: cannot save \"%s\": %s", escapeForLog(path).c_str(), std::strerror(errno));
        return false;
    }
    std::string tmpName;
    int error = 0;
    if (testing::failWriteIfInjected(path)) {
        error = errno;  // as the write itself would fail: a full disk, a folder gone
    } else if ((error = writeTemporary(target.dirFd, target.name, text, true, tmpName)) != 0) {
        log("FileUtils: cannot save \"%s\": %s", escapeForLog(path).c_str(), std::strerror(error));
    } else {
        if (target.foreign) {
            testing::takeStepDone();
        }
        if ((error = putInPlace(target, tmpName)) != 0) {
            ::unlinkat(target.dirFd, tmpName.c_str(), 0);
            log("FileUtils: cannot save \"%s\": %s", escapeForLog(path).c_str(), std::strerror(error));
        }
    }
    if (error != 0) {
        s_lastWriteError = error;
        DataFolder::writeFailed(target, error);
        ::close(target.dirFd);
        return false;
    }
    // The rename itself is durable only once the directory is synced.
    if (::fsync(target.dirFd) != 0) {
        log("FileUtils: cannot sync \"%s\": %s", escapeForLog(target.dirPath).c_str(), std::strerror(errno));
    }
    ::close(target.dirFd);
    DataFolder::wrote(target);
    testing::durableWriteDone();
    return true;
}

// The whole regular file `name` in the open folder (AT_FDCWD: a path as it
// is): 0, or why not, as FileUtils::readFileAt says.
int readRegularFile(int dirFd, const std::string& name, std::string& text, size_t maxBytes)
{
    // Something else than a regular file is not even opened: opening a
    // device can act on it, a FIFO would wait for a writer, and a link would
    // lead outside the folder.
    struct stat st;
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno;
    }
    if (!S_ISREG(st.st_mode)) {
        return FileUtils::kNotRegularFile;
    }
    // Without blocking or following a link, and checked again once open,
    // should it have been swapped in between.
    int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return errno == ELOOP ? FileUtils::kNotRegularFile : errno;
    }
    int error = 0;
    if (::fstat(fd, &st) != 0) {
        error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        error = FileUtils::kNotRegularFile;
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = EFBIG;
    }
    if (error != 0) {
        ::close(fd);
        return error;
    }
    text.reserve(static_cast<size_t>(st.st_size));
    // The file may grow while it is read: one byte past the bound is enough to know.
    char buffer[8192];
    while (text.size() <= maxBytes) {
        ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, maxBytes + 1 - text.size()));
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            ::close(fd);
            text.clear();
            return error;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (text.size() > maxBytes) {
        text.clear();
        return EFBIG;
    }
    return 0;
}

}  // namespace

bool FileUtils::writeFileDurably(const std::string& path, const std::string& text)
{
    return writeThroughTemporary(path, text);
}

int FileUtils::lastWriteError()
{
    return s_lastWriteError;
}

bool FileUtils::writeFileWhole(const std::string& path, const std::string& bytes)
{
    // In the folder the path names, as it is: none is made.
    const std::string name = baseNameOf(path);
    const int dirFd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (name.empty() || dirFd < 0) {
        errno = dirFd < 0 ? errno : EISDIR;
        if (dirFd >= 0) {
            ::close(dirFd);
        }
        return false;
    }
    std::string tmpName;
    // Made to be shared, as any file the player asks for: the umask's mode.
    int error = writeTemporary(dirFd, name, bytes, false, tmpName, 0666);
    if (error == 0 && ::renameat(dirFd, tmpName.c_str(), dirFd, name.c_str()) != 0) {
        error = errno;
        ::unlinkat(dirFd, tmpName.c_str(), 0);
    }
    ::close(dirFd);
    errno = error;
    return error == 0;
}

bool FileUtils::isForeignStateFile(int error)
{
    return error == kNotRegularFile || error == EFBIG;
}

std::string FileUtils::setAside(const std::string& path, const std::string& why)
{
    DataFolder::Target target;
    if (!openFolderOf(path, false, target)) {
        log("FileUtils: \"%s\" %s and cannot be set aside (%s); it stays as it is, and nothing is saved over it",
            escapeForLog(path).c_str(), why.c_str(), std::strerror(errno));
        return std::string();
    }
    std::string aside = setAsideIn(target.dirFd, target.dirPath, target.name, why);
    ::close(target.dirFd);
    return aside;
}

std::string FileUtils::setAsideIn(int dirFd, const std::string& dirPath, const std::string& name,
                                  const std::string& why)
{
    int error = 0;
    std::vector<long long> numbers;
    const std::string aside = placeAside(dirFd, name, name, Aside::Rename, numbers, error);
    if (aside.empty()) {
        log("FileUtils: \"%s\" %s and cannot be set aside (%s); it stays as it is, and nothing is saved over it",
            escapeForLog(pathIn(dirPath, name)).c_str(), why.c_str(), std::strerror(error));
        return aside;
    }
    settleAside(dirFd, dirPath, name, aside, numbers);
    logSetAside(dirPath, name, why, aside);
    return pathIn(dirPath, aside);
}

int FileUtils::removeStaleTemporaries(const std::string& dir)
{
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        return 0;
    }
    const int removed = removeStaleTemporariesIn(dirFd, dir);
    ::close(dirFd);
    return removed;
}

int FileUtils::removeStaleTemporariesIn(int dirFd, const std::string& dirPath)
{
    DIR* folder = openListing(dirFd);
    if (!folder) {
        return 0;
    }
    int removed = 0;
    std::vector<std::string> leftByAnother;
    while (const dirent* entry = ::readdir(folder)) {
        struct stat st;
        if (!isTemporaryName(entry->d_name) ||
            ::fstatat(::dirfd(folder), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        // A regular file by our naming is a write of ours that never landed.
        // Anything else (a folder, a FIFO, a link) is another holder's thing
        // that traded places with our file just before we were stopped.
        if (!S_ISREG(st.st_mode)) {
            leftByAnother.push_back(entry->d_name);
        } else if (::unlinkat(::dirfd(folder), entry->d_name, 0) == 0) {
            ++removed;
        }
    }
    ::closedir(folder);
    if (removed > 0) {
        log("FileUtils: removed %d temporary file(s) that an interrupted save left in \"%s\"", removed,
            escapeForLog(dirPath).c_str());
    }
    for (const std::string& name : leftByAnother) {
        setAsideFromTemporaryName(dirFd, dirPath, name);
    }
    return removed;
}

bool FileUtils::readFileAt(const std::string& path, std::string& text, int& error, size_t maxBytes)
{
    text.clear();
    // Within the data folder the game holds, the folder it locked; elsewhere,
    // the path as it is.
    DataFolder::Target target;
    switch (DataFolder::openFolderOf(path, false, target)) {
    case DataFolder::Open::Refused:
        error = errno;
        return false;
    case DataFolder::Open::Outside:
        target.dirFd = AT_FDCWD;
        target.name = path;
        break;
    case DataFolder::Open::Opened:
        break;
    }
    const int openError = readRegularFile(target.dirFd, target.name, text, maxBytes);
    if (target.dirFd != AT_FDCWD) {
        ::close(target.dirFd);
    }
    error = openError;
    return openError == 0;
}

std::string FileUtils::describeReadError(int error)
{
    if (error == kNotRegularFile) {
        return "not a regular file";
    }
    if (error == EFBIG) {
        return "larger than any file the game writes";
    }
    return std::strerror(error);
}

}  // namespace cocos2d
