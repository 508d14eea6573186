#pragma once

#include <map>
#include <string>

#include <rapidjson/fwd.h>

// The phone's per-application settings, separate from the engine's
// key-value store. One JSON file in the data directory, rewritten durably on
// every change. What can be read is kept entry by entry; a damaged file is
// kept as "<file>.corrupt-N" (the newest few), and a file that cannot be read
// at all is left alone and never written over (the settings run on defaults).
class PlatformDefaults {
public:
    static PlatformDefaults* getInstance();

    bool hasKey(const std::string& key);
    int getInteger(const std::string& key, int fallback = 0);
    bool getBool(const std::string& key, bool fallback = false);
    // Dates are seconds since 1970.
    double getDate(const std::string& key, double fallback = 0);

    // Each change is written through at once; false when it could not be
    // saved (it stays in memory).
    bool setInteger(const std::string& key, int value);
    bool setBool(const std::string& key, bool value);
    bool setDate(const std::string& key, double secondsSince1970);
    bool removeKey(const std::string& key);

    // Default: "native-settings.json" in the engine's writable path.
    void setFilePath(const std::string& path);
    std::string filePath() const;

    // Forgets what is in memory; the next access reads the file again.
    void reload();

private:
    struct Value {
        enum Type { INT, BOOL, DATE } type;
        double number;
    };

    static bool readEntry(const rapidjson::Value& entry, Value& out);
    void load();
    bool save();

    std::map<std::string, Value> m_values;
    std::string m_path;
    bool m_loaded = false;
    // The file could not be read (or its damage kept): never write over it.
    bool m_unreadable = false;
};
