#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "DeviceInfo.h"
#include "GameConfig.h"
#include "MobClickCpp.h"
#include "PlatformDefaults.h"
#include "PlatformUtil.h"
#include "StandInControl.h"
#include "UrlOpener.h"
#include "cocos2d.h"
#include "offerwall/HelloWorldManage.h"
#include "testing/EngineTesting.h"
#include "zuzided.h"

namespace fuzz {

namespace {

// Records the outcome of one online-config update; if the callback never arrives, done stays false
// and ok stays false.
class ParamsLoaded : public umeng::MobClickOnlineConfigUpdateDelegate {
public:
    void onOnlineConfigUpdated(bool succeeded, void*) override {
        ok = succeeded;
        done = true;
    }
    bool ok = false;
    bool done = false;
};

}  // namespace

namespace {

// Set once, and kept past the static strings' destructors for removeScratch.
char s_scratch[4096];

// Runs from atexit, possibly after static std::string objects are destroyed, so it reads the plain
// char array; the error_code overload keeps a failure from throwing during exit.
void removeScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(s_scratch, ignored);
}

}  // namespace

const std::string& scratch() {
    static const std::string dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        // TMPDIR is used only when it starts with '/', so an unset, empty or relative value falls
        // back to /tmp; TMPDIR=/var/t gives /var/t/zq-fuzz-XXXXXX.
        const std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/zq-fuzz-XXXXXX";
        // The pattern must leave room for a terminating zero; copy writes none, but the static
        // array starts zeroed, so the byte after the pattern is already zero for mkdtemp.
        if (pattern.size() >= sizeof s_scratch) std::abort();
        pattern.copy(s_scratch, pattern.size());
        if (!mkdtemp(s_scratch)) std::abort();
        // A run removes its folder when it ends (libFuzzer ends with exit() once its time or runs are
        // up); a crash leaves it, beside the input that crashed.
        std::atexit(removeScratch);
        // The trailing slash lets callers append a file name directly, as in scratch() +
        // "online.json".
        return std::string(s_scratch) + "/";
    }();
    return dir;
}

void resetGame() {
    zuzided::shareApplication()->resetForTests();
    HelloWorldManage::destroyInstance();
    standin::resetStandIns();
    // Per the header, this reset leaves the network up; the URL-cache target passes 0 afterwards
    // to keep reads on disk.
    standin::setNetworkOverride(1);
    UrlOpener::setLaunchBrowser(false);
    PlatformUtil::destroyInstance();
    GameConfig::destroyInstance();
    cocos2d::testing::resetEngine();
    umeng::MobClickCpp::resetForTesting();
    // A fresh folder each time: damaged files set aside pile up otherwise.
    std::error_code ignored;
    // remove_all followed by create_directories leaves an empty folder, and the error_code
    // overloads keep a missing folder or a failure from throwing.
    std::filesystem::remove_all(scratch(), ignored);
    std::filesystem::create_directories(scratch(), ignored);
    // The path is set before UserDefault::reset(), so the reset store belongs to the scratch
    // folder.
    cocos2d::UserDefault::setFilePath(scratch());
    cocos2d::UserDefault::reset();
    PlatformDefaults::getInstance()->setFilePath(scratch() + "native-settings.json");
}

void writeFile(const std::string& path, const std::string& bytes) {
    // Writes the bytes unchanged in binary mode and replaces any earlier contents; the temporary
    // stream closes, and flushes, at the end of the statement.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool serveOnlineParams(const std::string& json) {
    const std::string path = scratch() + "online.json";
    writeFile(path, json);
    umeng::MobClickCpp::setOnlineConfigSource(path);
    ParamsLoaded listener;
    umeng::MobClickCpp::updateOnlineConfig(&listener, nullptr);
    // At most five update ticks of zero seconds; if the callback has not come by then, ok is still
    // false and the input counts as refused.
    for (int i = 0; i < 5 && !listener.done; ++i) umeng::MobClickCpp::update(0);
    return listener.ok;
}

bool serveOnlineParam(const char* key, const std::string& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key(key);
    // The explicit length keeps embedded zero bytes from fuzz input in the value, and the writer
    // escapes them inside the JSON string.
    writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    writer.EndObject();
    // GetSize counts bytes, so the whole serialized object is copied.
    return serveOnlineParams(std::string(buffer.GetString(), buffer.GetSize()));
}

}  // namespace fuzz
