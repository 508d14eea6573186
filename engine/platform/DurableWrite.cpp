#include "platform/DurableWrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "base/ccLog.h"
#include "testing/EngineTesting.h"
#include "testing/WriteFault.h"

// The log lines keep the word "FileUtils" the save's way has always signed them with.

namespace cocos2d {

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
    const size_t older = DurableWrite::kKeptAsideCopies - 1;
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
int putInPlace(const DurableWrite::Place& target, const std::string& tmpName)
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
            DurableWrite::logNotSetAside(pathIn(target.dirPath, target.name), kLeftByAnother, error);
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

}  // namespace

bool DurableWrite::makeFolders(const std::string& dirPath)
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

bool DurableWrite::openFolderOf(const std::string& path, bool make, Place& place)
{
    place.dirPath = directoryOf(path);
    place.name = baseNameOf(path);
    if (place.name.empty()) {
        errno = EISDIR;
        return false;
    }
    if (make && !makeFolders(place.dirPath)) {
        return false;
    }
    place.dirFd = ::open(place.dirPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return place.dirFd >= 0;
}

int DurableWrite::replace(const Place& place, const std::string& path, const std::string& bytes)
{
    std::string tmpName;
    int error = 0;
    if (testing::failWriteIfInjected(path)) {
        return errno;  // as the write itself would fail: a full disk, a folder gone
    }
    if ((error = writeTemporary(place.dirFd, place.name, bytes, true, tmpName)) != 0) {
        log("FileUtils: cannot save \"%s\": %s", escapeForLog(path).c_str(), std::strerror(error));
        return error;
    }
    if (place.foreign) {
        testing::takeStepDone();
    }
    if ((error = putInPlace(place, tmpName)) != 0) {
        ::unlinkat(place.dirFd, tmpName.c_str(), 0);
        log("FileUtils: cannot save \"%s\": %s", escapeForLog(path).c_str(), std::strerror(error));
        return error;
    }
    // The rename itself is durable only once the directory is synced.
    if (::fsync(place.dirFd) != 0) {
        log("FileUtils: cannot sync \"%s\": %s", escapeForLog(place.dirPath).c_str(), std::strerror(errno));
    }
    return 0;
}

int DurableWrite::readIn(int dirFd, const std::string& name, std::string& text, size_t maxBytes)
{
    // Something else than a regular file is not even opened: opening a
    // device can act on it, a FIFO would wait for a writer, and a link would
    // lead outside the folder.
    struct stat st;
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno;
    }
    if (!S_ISREG(st.st_mode)) {
        return kNotRegularFile;
    }
    // Without blocking or following a link, and checked again once open,
    // should it have been swapped in between.
    int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return errno == ELOOP ? kNotRegularFile : errno;
    }
    int error = 0;
    if (::fstat(fd, &st) != 0) {
        error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        error = kNotRegularFile;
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

bool DurableWrite::writeWhole(const std::string& path, const std::string& bytes)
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

bool DurableWrite::isForeignStateFile(int error)
{
    return error == kNotRegularFile || error == EFBIG;
}

std::string DurableWrite::setAsideIn(int dirFd, const std::string& dirPath, const std::string& name,
                                     const std::string& why)
{
    int error = 0;
    std::vector<long long> numbers;
    const std::string aside = placeAside(dirFd, name, name, Aside::Rename, numbers, error);
    if (aside.empty()) {
        logNotSetAside(pathIn(dirPath, name), why, error);
        return aside;
    }
    settleAside(dirFd, dirPath, name, aside, numbers);
    logSetAside(dirPath, name, why, aside);
    return pathIn(dirPath, aside);
}

int DurableWrite::removeStaleTemporaries(const std::string& dir)
{
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        return 0;
    }
    const int removed = removeStaleTemporariesIn(dirFd, dir);
    ::close(dirFd);
    return removed;
}

int DurableWrite::removeStaleTemporariesIn(int dirFd, const std::string& dirPath)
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

std::string DurableWrite::describeReadError(int error)
{
    if (error == kNotRegularFile) {
        return "not a regular file";
    }
    if (error == EFBIG) {
        return "larger than any file the game writes";
    }
    return std::strerror(error);
}

void DurableWrite::logNotSetAside(const std::string& path, const std::string& why, int error)
{
    log("FileUtils: \"%s\" %s and cannot be set aside (%s); it stays as it is, and nothing is saved over it",
        escapeForLog(path).c_str(), why.c_str(), std::strerror(error));
}

}  // namespace cocos2d
