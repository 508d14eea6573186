#pragma once

#include <map>
#include <string>

// The phone's per-application settings, separate from the engine's
// key-value store. One JSON file in the data directory, rewritten durably on
// every change; a corrupt file is set aside and the settings start empty.
class PlatformDefaults {
public:
    static PlatformDefaults* getInstance();

    bool hasKey(const std::string& key);
    int getInteger(const std::string& key, int fallback = 0);
    bool getBool(const std::string& key, bool fallback = false);
    // Dates are seconds since 1970.
    double getDate(const std::string& key, double fallback = 0);

    void setInteger(const std::string& key, int value);
    void setBool(const std::string& key, bool value);
    void setDate(const std::string& key, double secondsSince1970);
    void removeKey(const std::string& key);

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

    void load();
    bool save();

    std::map<std::string, Value> m_values;
    std::string m_path;
    bool m_loaded = false;
};
