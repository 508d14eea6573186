#include "PlatformDefaults.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "base/JsonParse.h"
#include "base/ccLog.h"
#include "platform/FileUtils.h"

namespace {

// Damaged copies kept beside the settings file; older ones are dropped.
const int kKeptDamagedCopies = 5;

// The numbers n of the copies "<path>.corrupt-n" beside the file, ascending.
std::vector<long> damagedCopyNumbers(const std::string& path)
{
    std::vector<long> numbers;
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string prefix = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".corrupt-";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return numbers;
    while (const dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        numbers.push_back(std::strtol(digits.c_str(), nullptr, 10));
    }
    ::closedir(d);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Keeps the damaged bytes as "<path>.corrupt-n", n one past the newest copy,
// and drops the oldest copies beyond the bound. Empty when nothing was kept.
std::string keepDamagedCopy(const std::string& path, const std::string& bytes)
{
    std::vector<long> numbers = damagedCopyNumbers(path);
    long next = numbers.empty() ? 1 : numbers.back() + 1;
    std::string copy = path + ".corrupt-" + std::to_string(next);
    // Never over an earlier copy, whatever holds the next name.
    int error = 0;
    const long last = next + 1000;
    while (!cocos2d::FileUtils::writeNewFileDurably(copy, bytes, error)) {
        if (error != EEXIST || next >= last) return std::string();
        copy = path + ".corrupt-" + std::to_string(++next);
    }
    numbers.push_back(next);
    for (size_t i = 0; i + kKeptDamagedCopies < numbers.size(); ++i)
        ::unlink((path + ".corrupt-" + std::to_string(numbers[i])).c_str());
    return copy;
}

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
    m_unreadable = false;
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
    if (!cocos2d::FileUtils::readFileAt(filePath(), text, error) || !readEntries(text, values, nullptr)) return saved;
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
    m_unreadable = false;
    const std::string path = filePath();
    std::string text;
    int error = 0;
    if (!cocos2d::FileUtils::readFileAt(path, text, error)) {
        if (error == ENOENT || error == ENOTDIR) return;  // first run: nothing stored yet
        // Unreadable is not damaged: what it holds (points not yet turned into
        // coins) must survive until it can be read again.
        m_unreadable = true;
        cocos2d::log("native settings: cannot read %s (%s); running on defaults, the file is left as it is",
                     cocos2d::escapeForLog(path).c_str(), cocos2d::FileUtils::describeReadError(error).c_str());
        return;
    }

    std::vector<std::string> skipped;
    if (!readEntries(text, m_values, &skipped)) {
        const std::string copy = keepDamagedCopy(path, text);
        if (copy.empty()) {
            m_unreadable = true;
            cocos2d::log("native settings: %s is damaged and no copy of it could be kept; running on defaults, "
                         "the file is left as it is",
                         cocos2d::escapeForLog(path).c_str());
            return;
        }
        ::unlink(path.c_str());
        cocos2d::log("native settings: %s is damaged; kept as %s, starting empty",
                     cocos2d::escapeForLog(path).c_str(), cocos2d::escapeForLog(copy).c_str());
        return;
    }
    for (const std::string& key : skipped)
        cocos2d::log("native settings: the entry \"%s\" of %s cannot be read; left out",
                     cocos2d::escapeForLog(key).c_str(), cocos2d::escapeForLog(path).c_str());
    if (skipped.empty()) return;
    const std::string copy = keepDamagedCopy(path, text);
    if (copy.empty()) {
        // Without a copy, a save would erase the entries left out.
        m_unreadable = true;
        cocos2d::log("native settings: no copy of %s could be kept; it will not be written over",
                     cocos2d::escapeForLog(path).c_str());
        return;
    }
    cocos2d::log("native settings: %s as it was is kept as %s", cocos2d::escapeForLog(path).c_str(),
                 cocos2d::escapeForLog(copy).c_str());
    save();  // the readable entries, so the next start finds no damage again
}

bool PlatformDefaults::save()
{
    m_unsaved = m_unreadable || !writeFile();
    if (m_saveObserver) m_saveObserver(!m_unsaved);
    return !m_unsaved;
}

bool PlatformDefaults::flush()
{
    load();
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
    return cocos2d::FileUtils::writeFileDurably(filePath(), std::string(buf.GetString(), buf.GetSize()));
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
