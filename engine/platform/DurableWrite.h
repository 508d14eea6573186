#pragma once

#include <cerrno>
#include <cstddef>
#include <string>

namespace cocos2d {

// The durable write of the game's state files, in a folder the caller has
// opened (DataFolder opens the one it holds): the bytes go to a temporary
// file of the write's own, synced and put in place, then the folder synced,
// so that a crash at any point leaves either the old file or the new one.
// Whatever another holder left at the name is kept aside as
// "<name>.corrupt-N", the oldest such copies are pruned, and what a write
// stopped half-way left is cleaned at the next start. It also reads those
// files back, refusing what no write of the game could have made. It knows
// nothing of the data folder nor of the engine's search paths.
class DurableWrite {
public:
    // The most readIn reads unless told otherwise. The game's state files
    // hold a few dozen short keys, a few KB; 16 MB is far above any of them,
    // and low enough that refusing a file that is no store of ours (a link to
    // a device, a huge file put in its place) costs nothing.
    static constexpr std::size_t kMaxStateFileBytes = std::size_t(16) << 20;
    // readIn's reason for something that is not a regular file.
    static constexpr int kNotRegularFile = EINVAL;
    // How many things set aside beside one state file are kept.
    static constexpr int kKeptAsideCopies = 5;

    // A folder open for one read, write or set-aside, and the name in it.
    struct Place {
        int dirFd = -1;        // the caller closes it
        std::string name;      // the last part of the path
        std::string dirPath;   // the folder's path, for log lines
        bool foreign = false;  // something another holder left is at `name`: it goes aside as the write lands
    };

    // The folder that holds `path`, by its path, opened into `place` (made
    // first, with its parents, when `make`). False, errno set, when it
    // cannot be (EISDIR: the path ends in a folder's slash).
    static bool openFolderOf(const std::string& path, bool make, Place& place);
    // mkdir -p; true when the directory exists afterwards.
    static bool makeFolders(const std::string& dirPath);

    // Replaces `place.name` durably with `bytes`: they go to a new temporary
    // file beside it ("<name>.tmp.XXXXXX", created afresh with mode 0600, so
    // neither a file nor a link already there is ever opened), which is
    // synced, renamed over the name, then the folder synced. Where
    // `place.foreign`, what stands at the name is first kept aside (see
    // setAsideIn) so that a whole thing stands there at every instant. 0, or
    // the error, told in a log line naming `path` (the old file stays, the
    // temporary file is removed).
    static int replace(const Place& place, const std::string& path, const std::string& bytes);
    // Replaces the file at `path` whole or not at all, through a temporary
    // file of its own, but without the syncs: for what a tester reads
    // (screenshots, scene dumps), not for the game's state. When any step
    // fails nothing is left beside it, what was at `path` stays, and the
    // answer is false with errno saying why. The file gets the mode the umask
    // gives a new file (it is made to be shared). Logs nothing.
    static bool writeWhole(const std::string& path, const std::string& bytes);

    // Moves whatever is at `name` in the open folder `dirFd` (a damaged
    // file, a link, a FIFO, a device, a directory) out of the way by renaming
    // it to "<name>.corrupt-N", N one past the highest such number beside it:
    // nothing is opened, read or copied, a link is moved itself (its target
    // is never touched), and no name already taken is replaced. A regular
    // file of a single name loses any permission for others than its owner;
    // one with other names (a hard link to a file elsewhere) keeps its mode,
    // which is the other file's too. The folder is synced after. Of the
    // "<name>.corrupt-N" beside it, the kKeptAsideCopies newest stay (the one
    // just made always) and older ones are removed (but a directory, which
    // stays). `why` says what is wrong with it ("is damaged") in the one log
    // line that tells what was done; `dirPath` is only for that line. The new
    // path, or "" when nothing could be moved (it then stays).
    static std::string setAsideIn(int dirFd, const std::string& dirPath, const std::string& name,
                                  const std::string& why);
    // The log line of a thing at `path` that could not be set aside.
    static void logNotSetAside(const std::string& path, const std::string& why, int error);

    // Removes the temporary files of writes that never finished (the writer
    // was killed) from `dir`; the number removed. Anything else than a
    // regular file at such a name is another holder's, left there by a write
    // stopped as it traded places with it: it is set aside under the name it
    // stands for ("<name>.corrupt-N", as setAsideIn does), never removed.
    // Only for a directory no other writer uses at the same time: the data
    // folder while this process holds its lock.
    static int removeStaleTemporaries(const std::string& dir);
    // The same in the open folder `dirFd` (`dirPath` for the log line).
    static int removeStaleTemporariesIn(int dirFd, const std::string& dirPath);

    // The whole regular file `name` in the open folder `dirFd` (AT_FDCWD: a
    // path as it is), no link followed: 0, or why not: ENOENT or ENOTDIR,
    // there is no such file; kNotRegularFile, something else is there (a
    // link, a FIFO, a device, a directory), which is never opened for reading
    // and never waited for; EFBIG, it holds more than `maxBytes` (no more
    // than maxBytes + 1 bytes are read); or the error of the open or the read.
    static int readIn(int dirFd, const std::string& name, std::string& bytes, std::size_t maxBytes);
    // readIn's error in words, for a log line.
    static std::string describeReadError(int error);
    // True for the errors of readIn that say the thing at the path is no
    // file the game could have written (not a regular file, or too large):
    // it is to be set aside, not waited for.
    static bool isForeignStateFile(int error);
};

}  // namespace cocos2d
