#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/DurableWrite.h"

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

    // The save's way, for a caller that holds only the engine's face: each
    // is the call named beside it, where it is told in full.
    static constexpr std::size_t kMaxStateFileBytes = DurableWrite::kMaxStateFileBytes;
    static constexpr int kNotRegularFile = DurableWrite::kNotRegularFile;
    static constexpr int kKeptAsideCopies = DurableWrite::kKeptAsideCopies;
    // DataFolder::readFile
    static bool readFileAt(const std::string& path, std::string& bytes, int& error,
                           std::size_t maxBytes = kMaxStateFileBytes);
    // DurableWrite::describeReadError
    static std::string describeReadError(int error);
    // DurableWrite::isForeignStateFile
    static bool isForeignStateFile(int error);
    // DataFolder::writeFile
    static bool writeFileDurably(const std::string& path, const std::string& bytes);
    // DataFolder::lastWriteError
    static int lastWriteError();
    // DurableWrite::writeWhole
    static bool writeFileWhole(const std::string& path, const std::string& bytes);
    // DataFolder::setAside
    static std::string setAside(const std::string& path, const std::string& why);
    // DurableWrite::setAsideIn
    static std::string setAsideIn(int dirFd, const std::string& dirPath, const std::string& name,
                                  const std::string& why);
    // DurableWrite::removeStaleTemporaries
    static int removeStaleTemporaries(const std::string& dir);
    // DurableWrite::removeStaleTemporariesIn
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
