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
// the new store. A file that does not parse is kept as
// "<file>.corrupt-<timestamp>" (never replacing an earlier copy) and the store
// starts empty; when no copy can be kept, it is treated as unreadable. A file
// that exists but cannot be read (its permissions, a read error), that is no
// regular file (a FIFO, a device) or that is far larger than any store is not
// damaged: it is left as it is, the store runs on the callers' defaults in
// memory and never writes over it.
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
    // trailing '/') means "UserDefault.xml" inside it. Pending writes go to the
    // old file first; the new file is read on next access.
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
    // nothing written, inside a batch and while the file on disk is unreadable.
    bool flush();

    // Writes that belong together (a payment and what it buys) become one
    // durable write: from beginBatch to the matching endBatch every flush is
    // held back, and the outermost endBatch flushes once, answering as flush
    // does. Batches nest.
    void beginBatch();
    bool endBatch();

    // Told after every write of the file that was tried: true when the whole
    // store is saved, false when it is not (the write failed, or the file on
    // disk is unreadable and never written over); what is unsaved stays
    // pending for the next flush. Not told when nothing was pending, nor for
    // a flush held back by a batch. Called on the flushing thread, after the
    // store's lock is let go. Empty: nobody is told.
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
    bool findValue(const char* key, std::string& value);
    void store(const char* key, std::string value);
    // What a flush did: nothing to write, held back by a batch, or a write
    // that saved the store or failed.
    enum class Flush { Clean, HeldBack, Saved, Failed };
    Flush flushLocked();
    // flushLocked, then, with the lock let go, tells the save observer of the
    // write it tried (if any).
    bool flushAndTell(std::unique_lock<std::mutex>& lock);
    std::string serialize() const;

    std::map<std::string, std::string> _values;
    bool _loaded = false;
    bool _dirty = false;
    // The file exists but could not be read: it must not be written over.
    bool _unreadable = false;
    int _batchDepth = 0;
};

}  // namespace cocos2d
