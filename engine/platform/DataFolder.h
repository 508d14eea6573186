#pragma once

#include <functional>
#include <string>

#include "platform/DirectoryLock.h"
#include "platform/DurableWrite.h"

namespace cocos2d {

// The folder where the game keeps its state. Its path, resolved once at
// start, is where the state lives: the folder there is locked
// (DirectoryLock) and held, and before every save the path is checked to
// still name it (the same folder, the last part of the path not followed).
//
// When it no longer does (the folder was removed, moved away, or its file
// system unmounted; or a write in it failed as in a folder that is gone),
// the folder is taken again: made at the path without following a link,
// locked, and every store added with addStateWriter written there whole,
// changed or not. Whatever another holder left there under a name the game
// writes goes aside ("NAME.corrupt-N") at the game's first write of that
// name, never written over. A link, a file or anything else standing at the
// path is not the game's: nothing is written there. Nor while another game
// holds the folder there. Each change is told once in the log.
//
// The stores read, write and set aside their files through it (writeFile,
// readFile, setAside): a path within the held folder (directly, or in a
// subfolder such as "Caches/") is opened relative to it, any other path by
// the path itself, and DurableWrite does the work in the folder opened.
class DataFolder {
public:
    // Locks `dir` (a path without links, as resolved at start) with its lock
    // file `lockFileName` and holds it from then on. Locked, InUse or Failed
    // as DirectoryLock says (`error` and failedPath() tell why). Only the
    // first folder locked is held.
    static DirectoryLock::Result hold(const std::string& dir, const std::string& lockFileName, int& error);
    // What the last hold() that did not lock stopped at.
    static std::string failedPath();
    // Lets the folder go (its lock too) and forgets the writers; paths are
    // the callers' again.
    static void release();

    // A store of the game's state: `writeWhole` writes all of it (changed or
    // not) and answers whether it is saved. Called, in the order added, when
    // the folder is taken again.
    static void addStateWriter(std::function<bool()> writeWhole);

    enum class Check {
        AtPath,      // the path names the folder held (or none is held)
        TakenAgain,  // it did not: the folder at the path is held now, and the stores were written there
        Unavailable, // the state cannot be saved at the path now: the log said why, errno says it too
    };
    // The check before a save (and at the end of the game): called by the
    // stores before they write, with none of their locks held.
    static Check checkPath();
    // Why the state cannot be saved at the path now ("" when it can), for
    // the last line of a game that ends with state it could not write.
    static std::string unavailableReason();

    // Replaces the state file at `path` durably (DurableWrite::replace):
    // within the held folder, in the folder held wherever it now is. False,
    // with a log line, when it could not be written (the old file stays).
    static bool writeFile(const std::string& path, const std::string& bytes);
    // The error of the last writeFile that failed (0: none has).
    static int lastWriteError();
    // The whole regular file at exactly `path` (DurableWrite::readIn): no
    // search paths, no link followed. False with the reason in `error`.
    static bool readFile(const std::string& path, std::string& bytes, int& error,
                         std::size_t maxBytes = DurableWrite::kMaxStateFileBytes);
    // Sets aside whatever is at `path` (DurableWrite::setAsideIn).
    static std::string setAside(const std::string& path, const std::string& why);

    // A folder that holds `path`, opened for one read, write or set-aside.
    struct Target : DurableWrite::Place {
        std::string relative;    // the path below the held folder
        unsigned generation = 0; // which taking of the folder it was opened in
    };

    enum class Open {
        Outside,  // not within the held folder (or none is held)
        Opened,   // `target` is the folder the name is in
        Refused,  // within it, but it cannot be used now; errno says why
    };

    // The folder that holds `path`. For a write (`forWrite`) the path must
    // name the folder held (else Refused: the next checkPath takes it
    // again), and missing subfolders are made. For a read, a name the game
    // has not written since the folder was taken again reads as missing
    // (ENOENT, Refused), as what is there is not the game's state.
    static Open openFolderOf(const std::string& path, bool forWrite, Target& target);
    // A write opened with openFolderOf has landed: the name is the game's.
    static void wrote(const Target& target);
    // A write in the held folder failed as in a folder that is no more
    // (ENOENT, ESTALE): the next checkPath takes the path again.
    static void writeFailed(const Target& target, int error);
};

}  // namespace cocos2d
