#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace cocos2d {

// The game's key-value store: an XML file (default: the writable path +
// "UserDefault.xml") mirrored in memory.
//
// The file is read on first access. A write is visible to the next read at
// once; `flush` makes every write so far durable: the whole store goes to a
// temporary file of its own in the same directory, which is synced and
// renamed over the old one, so a crash at any instant leaves either the old or
// the new store. A file that does not parse, that is no regular file (a link,
// a FIFO, a device, a folder) or that is far larger than any store is set
// aside by renaming it (DataFolder::setAside: "<file>.corrupt-N", the newest
// few kept), with one log line, and the store starts empty and saves a new
// file. A file the program may not read (its permissions) is the player's to
// fix: it is left as it is, the store runs on the callers' defaults in memory
// and never writes over it (when it cannot be set aside, likewise).
//
// Values are kept as text, as the file holds them: integers in decimal,
// booleans "true"/"false". A missing key, or a value of another type that does
// not parse, reads as the caller's default.
class UserDefault {
public:
    static UserDefault* getInstance();
    // Flushes pending writes, then forgets the instance.
    static void destroyInstance();

    // Points the store at another file: a directory (existing, or given with a
    // trailing '/') means "UserDefault.xml" inside it; a path ending in
    // "UserDefault.xml" names the file, whatever is there. Pending writes go
    // to the old file first; the new file is read on next access.
    static void setFilePath(const std::string& path);
    static std::string getFilePath();
    // Forgets the in-memory state without writing it, so the next access
    // reads the file again, as a fresh start of the program would.
    static void reset();
    // What the file on disk holds now, as a fresh start of the program would
    // read it; the in-memory store (and any write not yet flushed) is left
    // alone. Empty when there is no file or it does not parse.
    static std::map<std::string, std::string> readSaved();

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0.0f);
    double getDoubleForKey(const char* key, double defaultValue = 0.0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = std::string());

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);

    void deleteValueForKey(const char* key);
    bool hasKey(const char* key);

    // Writes the store durably. False (with a log line) when it could not be
    // written; the writes stay pending for the next flush. False as well, with
    // nothing written, inside a batch and while the file on disk is one the
    // store may not read.
    bool flush();
    // Writes the whole store, changed or not (where the data folder was
    // taken again); answers as flush does.
    bool saveWhole();
    // Whether a write is pending: a change not on disk yet.
    bool hasUnsavedChanges();
    // Why the store writes nothing over its file ("" when it may): the file
    // may not be read, or what stands there could not be set aside.
    std::string whyRefused();

    // Writes that belong together (a payment and what it buys) become one
    // durable write: from beginBatch to the matching endBatch every flush is
    // held back, and the outermost endBatch flushes once, answering as flush
    // does. Batches nest.
    void beginBatch();
    bool endBatch();

    // Told after every write of the file that was tried: true when the whole
    // store is saved, false when the write failed; what is unsaved stays
    // pending for the next flush. Not told when nothing was pending, nor for
    // a flush held back by a batch or refused because the file on disk may
    // not be read (that is no full disk, and the log said so once). Called
    // on the flushing thread, after the store's lock is let go. Empty: nobody
    // is told.
    static void setSaveObserver(std::function<void(bool saved)> observer);

private:
    UserDefault() = default;

    // The stored number, or `defaultValue` when it is missing or no number
    // of this type; takes the lock itself.
    template <typename Number>
    Number getNumberForKey(const char* key, Number defaultValue);

    // All of these run with the store's lock held.
    void ensureLoaded();
    void load(const std::string& path);
    // Sets aside what stands at `path` (`why` says what is wrong with it);
    // when it cannot be, the store refuses to write over it.
    void setAsideOrRefuse(const std::string& path, const std::string& why);
    bool findValue(const char* key, std::string& value);
    void store(const char* key, std::string value);
    // What a flush did: nothing to write, held back by a batch, refused over
    // a file that may not be read, or a write that saved the store or failed.
    enum class Flush { Clean, HeldBack, Refused, Saved, Failed };
    Flush flushLocked();
    // flushLocked, then, with the lock let go, tells the save observer of the
    // write it tried (if any).
    bool flushAndTell(std::unique_lock<std::mutex>& lock);
    std::string serialize() const;

    std::map<std::string, std::string> _values;
    bool _loaded = false;
    bool _dirty = false;
    // Why the file must not be written over ("" when it may be): it exists
    // but may not be read, or could not be set aside. Also the reason the
    // last line of a game that ends unsaved gives.
    std::string _refusal;
    int _batchDepth = 0;
};

}  // namespace cocos2d
