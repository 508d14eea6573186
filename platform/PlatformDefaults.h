#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/fwd.h>

// The phone's per-application settings, separate from the engine's
// key-value store. One JSON file in the data directory, rewritten durably on
// every change. What can be read is kept entry by entry; a damaged file, or
// what is no settings file (a link, a FIFO, a device, a folder, a huge file),
// is set aside by renaming it (DataFolder::setAside), and a file the program
// may not read is left alone and never written over (the settings run on
// defaults).
// A change that could not be written stays in memory as unsaved; the next
// write (the next change, or `flush`) writes it with everything else.
class PlatformDefaults {
public:
    static PlatformDefaults* getInstance();

    bool hasKey(const std::string& key);
    int getInteger(const std::string& key, int fallback = 0);
    bool getBool(const std::string& key, bool fallback = false);
    // Dates are seconds since 1970.
    double getDate(const std::string& key, double fallback = 0);

    // Each change is written through at once; false when it could not be
    // saved (it stays in memory, unsaved).
    bool setInteger(const std::string& key, int value);
    // Several integers in one write: a stop at any moment leaves all of them
    // saved or none.
    bool setIntegers(const std::vector<std::pair<std::string, int>>& values);
    bool setBool(const std::string& key, bool value);
    bool setDate(const std::string& key, double secondsSince1970);
    bool removeKey(const std::string& key);

    // Writes what is unsaved; true when nothing is left unsaved.
    bool flush();
    // Writes all the settings, changed or not (where the data folder was
    // taken again); true when they are saved.
    bool saveWhole();
    bool hasUnsavedChanges() const { return m_unsaved; }
    // Why nothing is written over the file ("" when it may be): it may not
    // be read, or what stands there could not be set aside.
    std::string whyRefused() const { return m_refusal; }

    // Told after every write that was tried: true when the settings are
    // saved, false when the write failed. Not told of a write refused over a
    // file the program may not read. Empty: nobody is told.
    void setSaveObserver(std::function<void(bool saved)> observer);

    // Default: "native-settings.json" in the engine's writable path.
    void setFilePath(const std::string& path);
    std::string filePath() const;

    // Forgets what is in memory, unsaved changes too; the next access reads
    // the file again.
    void reload();

    // What the file on disk holds now, as a fresh start would read it
    // (integers and dates as numbers, booleans "true"/"false"); what is in
    // memory is left alone. Empty when there is no readable file.
    std::map<std::string, std::string> readSaved() const;

private:
    struct Value {
        enum Type { INT, BOOL, DATE } type;
        double number;
    };

    static bool readEntry(const rapidjson::Value& entry, Value& out);
    // The entries of a settings file's text; false when it is no settings
    // document at all. Entries that cannot be read are left out and named
    // in `skipped`.
    static bool readEntries(const std::string& text, std::map<std::string, Value>& values,
                            std::vector<std::string>* skipped);
    void load();
    // Sets aside what stands at the file's path (`why` says what is wrong
    // with it) and saves the settings in its place; when it cannot be set
    // aside, nothing is written over it. False when it could not be.
    bool setAsideAndSave(const std::string& path, const std::string& why);
    // Writes the settings (unless the file may not be read) and tells the
    // save observer of a write tried; false when they stay unsaved.
    bool save();
    // save() without the check of the data folder first.
    bool write();
    bool writeFile() const;

    std::map<std::string, Value> m_values;
    std::string m_path;
    bool m_loaded = false;
    // Why the file must never be written over ("" when it may be): it may not
    // be read, or could not be set aside. Also the reason the last line of a
    // game that ends unsaved gives.
    std::string m_refusal;
    // A change in memory that the file does not hold yet.
    bool m_unsaved = false;
    std::function<void(bool)> m_saveObserver;
};
