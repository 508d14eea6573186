#include "PlatformDefaults.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "base/JsonParse.h"
#include "base/ccLog.h"
#include "platform/DataFolder.h"
#include "platform/DurableWrite.h"
#include "platform/FileUtils.h"

namespace {

// The settings file as a JSON document; false when it does not parse. The
// format nests two deep (entries holding a typed value); a little more is
// let through so a deeper entry costs only itself.
bool parseSettings(const std::string& text, rapidjson::Document& doc)
{
    const unsigned kMaxDepth = 4;
    return cocos2d::parseJson(text, kMaxDepth, &doc);
}

int clampedInt(double n)
{
    if (n >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (n <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(n);
}

}  // namespace

PlatformDefaults* PlatformDefaults::getInstance()
{
    static PlatformDefaults instance;
    return &instance;
}

void PlatformDefaults::setFilePath(const std::string& path)
{
    m_path = path;
    reload();
}

std::string PlatformDefaults::filePath() const
{
    if (!m_path.empty()) return m_path;
    std::string dir = cocos2d::FileUtils::getInstance()->getWritablePath();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + "native-settings.json";
}

void PlatformDefaults::reload()
{
    m_values.clear();
    m_loaded = false;
    m_refusal.clear();
    m_unsaved = false;
}

void PlatformDefaults::setSaveObserver(std::function<void(bool saved)> observer)
{
    m_saveObserver = std::move(observer);
}

bool PlatformDefaults::readEntry(const rapidjson::Value& entry, Value& out)
{
    if (!entry.IsObject() || entry.MemberCount() != 1) return false;
    const auto m = entry.MemberBegin();
    const std::string type(m->name.GetString(), m->name.GetStringLength());
    const rapidjson::Value& v = m->value;
    if (type == "int" && v.IsNumber() && std::isfinite(v.GetDouble())) {
        // Whole numbers written as 40.0 count as well.
        out = Value{Value::INT, static_cast<double>(v.IsInt() ? v.GetInt() : clampedInt(v.GetDouble()))};
        return true;
    }
    if (type == "bool" && v.IsBool()) {
        out = Value{Value::BOOL, v.GetBool() ? 1.0 : 0.0};
        return true;
    }
    if (type == "date" && v.IsNumber() && std::isfinite(v.GetDouble())) {
        out = Value{Value::DATE, v.GetDouble()};
        return true;
    }
    return false;
}

bool PlatformDefaults::readEntries(const std::string& text, std::map<std::string, Value>& values,
                                   std::vector<std::string>* skipped)
{
    values.clear();
    rapidjson::Document doc;
    if (!parseSettings(text, doc) || !doc.IsObject()) return false;
    // Entry by entry: one that cannot be read costs only itself.
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        const std::string key(it->name.GetString(), it->name.GetStringLength());
        Value value;
        if (readEntry(it->value, value))
            values[key] = value;
        else if (skipped)
            skipped->push_back(key);
    }
    return true;
}

std::map<std::string, std::string> PlatformDefaults::readSaved() const
{
    std::map<std::string, std::string> saved;
    std::string text;
    int error = 0;
    std::map<std::string, Value> values;
    if (!cocos2d::DataFolder::readFile(filePath(), text, error) || !readEntries(text, values, nullptr)) return saved;
    for (const auto& kv : values) {
        char number[32];
        std::snprintf(number, sizeof number, "%.17g", kv.second.number);
        saved[kv.first] = kv.second.type == Value::BOOL ? (kv.second.number != 0 ? "true" : "false") : number;
    }
    return saved;
}

void PlatformDefaults::load()
{
    if (m_loaded) return;
    m_loaded = true;
    m_values.clear();
    m_refusal.clear();
    const std::string path = filePath();
    std::string text;
    int error = 0;
    if (!cocos2d::DataFolder::readFile(path, text, error)) {
        if (error == ENOENT || error == ENOTDIR) return;  // first run: nothing stored yet
        if (cocos2d::DurableWrite::isForeignStateFile(error)) {
            // No settings file the game wrote (a link, a FIFO, a device, a
            // folder, a huge file): out of the way, and new settings from here on.
            setAsideAndSave(path, "is " + cocos2d::DurableWrite::describeReadError(error));
            return;
        }
        // A file the program may not read is the player's to fix: what it
        // holds (points not yet turned into coins) must survive until it can
        // be read again.
        m_refusal = "it may not be read: " + cocos2d::DurableWrite::describeReadError(error);
        cocos2d::log("native settings: cannot read %s (%s); running on defaults, and nothing is saved until it can "
                     "be read",
                     cocos2d::escapeForLog(path).c_str(), cocos2d::DurableWrite::describeReadError(error).c_str());
        return;
    }

    std::vector<std::string> skipped;
    if (!readEntries(text, m_values, &skipped)) {
        setAsideAndSave(path, "is damaged");
        return;
    }
    for (const std::string& key : skipped)
        cocos2d::log("native settings: the entry \"%s\" of %s cannot be read; left out",
                     cocos2d::escapeForLog(key).c_str(), cocos2d::escapeForLog(path).c_str());
    // The file as it was goes aside, then the readable entries are saved, so
    // the next start finds no damage again (kept in place, a save would
    // erase the entries left out).
    if (!skipped.empty()) setAsideAndSave(path, "holds entries that cannot be read");
}

bool PlatformDefaults::setAsideAndSave(const std::string& path, const std::string& why)
{
    if (cocos2d::DataFolder::setAside(path, why).empty()) {
        m_refusal = "what stands there " + why + " and cannot be set aside";
        return false;
    }
    // The log said a new file is saved in its place: so it is, now (or,
    // should that fail, with the next change or flush).
    m_unsaved = true;
    return save();
}

bool PlatformDefaults::save()
{
    // A data folder gone from its path is taken again first, and the whole
    // state written there.
    cocos2d::DataFolder::checkPath();
    if (write()) return true;
    // The write may have found the folder gone from its path: taken again
    // now, with these settings written there whole.
    return cocos2d::DataFolder::checkPath() == cocos2d::DataFolder::Check::TakenAgain && !m_unsaved;
}

bool PlatformDefaults::saveWhole()
{
    load();
    if (!m_refusal.empty()) return false;
    return write();
}

bool PlatformDefaults::write()
{
    if (!m_refusal.empty()) {
        // Refused, not failed: no write was tried (the load said why).
        m_unsaved = true;
        return false;
    }
    m_unsaved = !writeFile();
    if (m_saveObserver) m_saveObserver(!m_unsaved);
    return !m_unsaved;
}

bool PlatformDefaults::flush()
{
    load();
    cocos2d::DataFolder::checkPath();
    return !m_unsaved || save();
}

bool PlatformDefaults::writeFile() const
{
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    for (const auto& kv : m_values) {
        w.Key(kv.first.c_str(), static_cast<rapidjson::SizeType>(kv.first.size()));
        w.StartObject();
        switch (kv.second.type) {
        case Value::INT:
            w.Key("int");
            w.Int(clampedInt(kv.second.number));
            break;
        case Value::BOOL:
            w.Key("bool");
            w.Bool(kv.second.number != 0);
            break;
        case Value::DATE:
            w.Key("date");
            w.Double(kv.second.number);
            break;
        }
        w.EndObject();
    }
    w.EndObject();
    return cocos2d::DataFolder::writeFile(filePath(), std::string(buf.GetString(), buf.GetSize()));
}

bool PlatformDefaults::hasKey(const std::string& key)
{
    load();
    return m_values.count(key) != 0;
}

int PlatformDefaults::getInteger(const std::string& key, int fallback)
{
    load();
    auto it = m_values.find(key);
    if (it == m_values.end()) return fallback;
    double n = it->second.number;
    if (!std::isfinite(n)) return fallback;
    return clampedInt(n);
}

bool PlatformDefaults::getBool(const std::string& key, bool fallback)
{
    load();
    auto it = m_values.find(key);
    return it == m_values.end() ? fallback : it->second.number != 0;
}

double PlatformDefaults::getDate(const std::string& key, double fallback)
{
    load();
    auto it = m_values.find(key);
    return it == m_values.end() ? fallback : it->second.number;
}

bool PlatformDefaults::setInteger(const std::string& key, int value)
{
    load();
    m_values[key] = Value{Value::INT, static_cast<double>(value)};
    return save();
}

bool PlatformDefaults::setIntegers(const std::vector<std::pair<std::string, int>>& values)
{
    load();
    for (const auto& kv : values) m_values[kv.first] = Value{Value::INT, static_cast<double>(kv.second)};
    return save();
}

bool PlatformDefaults::setBool(const std::string& key, bool value)
{
    load();
    m_values[key] = Value{Value::BOOL, value ? 1.0 : 0.0};
    return save();
}

bool PlatformDefaults::setDate(const std::string& key, double secondsSince1970)
{
    load();
    m_values[key] = Value{Value::DATE, secondsSince1970};
    return save();
}

bool PlatformDefaults::removeKey(const std::string& key)
{
    load();
    return m_values.erase(key) == 0 || save();
}
