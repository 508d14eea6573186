#include "PlatformDefaults.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "base/ccLog.h"
#include "platform/FileUtils.h"

namespace {

bool readFile(const std::string& path, std::string& out)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return true;
}

bool writeAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        ssize_t w = ::write(fd, data.data() + done, data.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(w);
    }
    return true;
}

std::string directoryOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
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
}

void PlatformDefaults::load()
{
    if (m_loaded) return;
    m_loaded = true;
    m_values.clear();
    std::string path = filePath();
    std::string text;
    if (!readFile(path, text)) return;  // first run: nothing stored yet

    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    bool ok = !doc.HasParseError() && doc.IsObject();
    if (ok) {
        for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
            const rapidjson::Value& v = it->value;
            std::string key(it->name.GetString(), it->name.GetStringLength());
            if (!v.IsObject() || v.MemberCount() != 1) {
                ok = false;
                break;
            }
            auto m = v.MemberBegin();
            std::string type = m->name.GetString();
            if (type == "int" && m->value.IsInt()) {
                m_values[key] = Value{Value::INT, static_cast<double>(m->value.GetInt())};
            } else if (type == "bool" && m->value.IsBool()) {
                m_values[key] = Value{Value::BOOL, m->value.GetBool() ? 1.0 : 0.0};
            } else if (type == "date" && m->value.IsNumber()) {
                m_values[key] = Value{Value::DATE, m->value.GetDouble()};
            } else {
                ok = false;
                break;
            }
        }
    }
    if (!ok) {
        m_values.clear();
        std::string aside = path + ".corrupt";
        if (std::rename(path.c_str(), aside.c_str()) == 0)
            cocos2d::log("native settings: %s is damaged; kept as %s, starting empty", path.c_str(),
                         aside.c_str());
        else
            cocos2d::log("native settings: %s is damaged and could not be set aside (%s); starting empty",
                         path.c_str(), std::strerror(errno));
    }
}

bool PlatformDefaults::save()
{
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    w.StartObject();
    for (auto& kv : m_values) {
        w.Key(kv.first.c_str(), static_cast<rapidjson::SizeType>(kv.first.size()));
        w.StartObject();
        switch (kv.second.type) {
        case Value::INT:
            w.Key("int");
            w.Int(static_cast<int>(kv.second.number));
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

    std::string path = filePath();
    std::string dir = directoryOf(path);
    cocos2d::FileUtils::createDirectory(dir);
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        cocos2d::log("native settings: cannot write %s (%s)", tmp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, std::string(buf.GetString(), buf.GetSize())) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        cocos2d::log("native settings: cannot save %s (%s)", path.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself must survive a power cut.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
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
    if (n >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (n <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(n);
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

void PlatformDefaults::setInteger(const std::string& key, int value)
{
    load();
    m_values[key] = Value{Value::INT, static_cast<double>(value)};
    save();
}

void PlatformDefaults::setBool(const std::string& key, bool value)
{
    load();
    m_values[key] = Value{Value::BOOL, value ? 1.0 : 0.0};
    save();
}

void PlatformDefaults::setDate(const std::string& key, double secondsSince1970)
{
    load();
    m_values[key] = Value{Value::DATE, secondsSince1970};
    save();
}

void PlatformDefaults::removeKey(const std::string& key)
{
    load();
    if (m_values.erase(key)) save();
}
