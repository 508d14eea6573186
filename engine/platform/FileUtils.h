#pragma once

#include <cerrno>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace cocos2d {

// Finds the game's resources and the directory where it may write.
//
// A bare name ("bg1.png") or a relative path ("fonts/a.ttf") is looked up in
// each search path in turn; with no search path set it is taken relative to
// the current directory. An absolute path is used as it is. Lookups of files
// that exist are cached until the search paths change.
class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    // The full path of an existing file, or "" (with one log line naming the
    // file) when no search path holds it.
    std::string fullPathForFilename(const std::string& filename) const;

    // True when the name resolves to an existing regular file. Never logs.
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirPath) const;
    static bool isAbsolutePath(const std::string& path);

    // The whole file; "" / empty when it is missing or unreadable (one log line).
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;

    // Directories are stored with a trailing '/'. Relative directories are
    // taken from the current directory.
    void addSearchPath(const std::string& dir, bool front = false);
    void setSearchPaths(const std::vector<std::string>& dirs);
    std::vector<std::string> getSearchPaths() const;

    // Where the game keeps its state; always ends with '/'. The default is
    // $XDG_DATA_HOME/<program name>/ or ~/.local/share/<program name>/, created on
    // first use; below a home only: a home that does not exist is not made.
    std::string getWritablePath() const;
    // Creates the directory (and its parents) if needed; false, with a log
    // line, when it cannot be created (the previous path stays in force).
    bool setWritablePath(const std::string& dir);

    // $XDG_DATA_HOME/<program name>/ or ~/.local/share/<program name>/ (not created).
    static std::string getDefaultWritablePath();
    // The home the default data directory would be made below, when it is no
    // folder that exists (HOME naming a folder that is gone, or a passwd
    // entry's /nonexistent); empty when it exists or XDG_DATA_HOME is used.
    static std::string missingHomeFolder();

    // mkdir -p; true when the directory exists afterwards.
    static bool createDirectory(const std::string& dirPath);

    // The most readFileAt reads unless told otherwise. The game's state files
    // hold a few dozen short keys, a few KB; 16 MB is far above any of them,
    // and low enough that refusing a file that is no store of ours (a link to
    // a device, a huge file put in its place) costs nothing.
    static constexpr std::size_t kMaxStateFileBytes = std::size_t(16) << 20;
    // readFileAt's reason for something that is not a regular file.
    static constexpr int kNotRegularFile = EINVAL;

    // The whole regular file at exactly `path` (no search paths, and no link
    // followed: a link there is not a regular file), for the game's own state
    // files. False with the reason in `error`: ENOENT or ENOTDIR, there is no
    // such file; kNotRegularFile, something else is there (a link, a FIFO, a
    // device, a directory), which is never opened for reading and never
    // waited for; EFBIG, it holds more than `maxBytes` (no more than
    // maxBytes + 1 bytes are read); or the error of the open or the read.
    static bool readFileAt(const std::string& path, std::string& bytes, int& error,
                           std::size_t maxBytes = kMaxStateFileBytes);
    // readFileAt's `error` in words, for a log line.
    static std::string describeReadError(int error);
    // True for the errors of readFileAt that say the thing at the path is no
    // file the game could have written (not a regular file, or too large):
    // it is to be set aside, not waited for.
    static bool isForeignStateFile(int error);

    // Replaces the file at `path` durably: the bytes go to a new temporary
    // file of this write's own beside it ("<name>.tmp.XXXXXX", created afresh
    // with mode 0600, so neither a file nor a link already there is ever
    // opened), which is synced, renamed over `path`, then the directory
    // synced: a crash at any point leaves either the old file or the new one.
    // False, with a log line, when it could not be written (the old file
    // stays, the temporary file is removed). Within the data folder the game
    // holds (DataFolder), the write goes to that folder wherever it now is.
    static bool writeFileDurably(const std::string& path, const std::string& bytes);
    // The error of the last write that failed (0: none has).
    static int lastWriteError();
    // Replaces the file at `path` whole or not at all, through a temporary
    // file of its own as writeFileDurably does, but without its syncs: for
    // what a tester reads (screenshots, scene dumps), not for the game's
    // state. When any step fails (a full disk, a file-size limit) nothing is
    // left beside it, what was at `path` stays, and the answer is false with
    // errno saying why. The file gets the mode the umask gives a new file
    // (it is made to be shared), not the stores' 0600. Logs nothing.
    static bool writeFileWhole(const std::string& path, const std::string& bytes);

    // How many things set aside beside one state file are kept.
    static constexpr int kKeptAsideCopies = 5;
    // Moves whatever is at `path` (a damaged file, a link, a FIFO, a device,
    // a directory) out of the way by renaming it to "<path>.corrupt-N", N one
    // past the highest such number beside it: nothing is opened, read or
    // copied, a link is moved itself (its target is never touched), and no
    // name already taken is replaced. A regular file of a single name loses
    // any permission for others than its owner; one with other names (a hard
    // link to a file elsewhere) keeps its mode, which is the other file's
    // too. The folder is synced after. Of the "<path>.corrupt-N" beside it,
    // the kKeptAsideCopies newest stay (the one just made always) and older
    // ones are removed (but a directory, which stays). `why` says what is
    // wrong with it ("is damaged") in the one log line that tells what was
    // done. The new path, or "" when nothing could be moved (it then stays).
    static std::string setAside(const std::string& path, const std::string& why);
    // The same for `name` in the open folder `dirFd`, whose path `dirPath`
    // is only for the log line.
    static std::string setAsideIn(int dirFd, const std::string& dirPath, const std::string& name,
                                  const std::string& why);

    // Removes the temporary files of writes that never finished (the writer
    // was killed) from `dir`; the number removed. Anything else than a
    // regular file at such a name is another holder's, left there by a write
    // stopped as it traded places with it: it is set aside under the name it
    // stands for ("<name>.corrupt-N", as setAside does), never removed. Only
    // for a directory no other writer uses at the same time: the data folder
    // while this process holds its lock.
    static int removeStaleTemporaries(const std::string& dir);
    // The same in the open folder `dirFd` (`dirPath` for the log line).
    static int removeStaleTemporariesIn(int dirFd, const std::string& dirPath);

private:
    FileUtils() = default;

    std::string resolve(const std::string& filename) const;
    bool readWhole(const std::string& filename, std::string& out) const;

    mutable std::mutex _mutex;
    std::vector<std::string> _searchPaths;
    mutable std::unordered_map<std::string, std::string> _fullPathCache;
    mutable std::string _writablePath;
};

}  // namespace cocos2d
