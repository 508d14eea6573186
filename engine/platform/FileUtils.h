#pragma once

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
    // first use.
    std::string getWritablePath() const;
    // Creates the directory (and its parents) if needed; false, with a log
    // line, when it cannot be created (the previous path stays in force).
    bool setWritablePath(const std::string& dir);

    // $XDG_DATA_HOME/<program name>/ or ~/.local/share/<program name>/ (not created).
    static std::string getDefaultWritablePath();

    // mkdir -p; true when the directory exists afterwards.
    static bool createDirectory(const std::string& dirPath);

    // The whole file at exactly `path` (no search paths), for the game's own
    // state files; false with the reason in `error` (ENOENT or ENOTDIR: there
    // is no such file).
    static bool readFileAt(const std::string& path, std::string& bytes, int& error);
    // Replaces the file at `path` durably: a temporary file beside it, synced,
    // renamed over it, then the directory synced, so a crash at any point
    // leaves either the old file or the new one. False, with a log line, when
    // it could not be written (the old file stays).
    static bool writeFileDurably(const std::string& path, const std::string& bytes);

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
