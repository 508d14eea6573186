#include "ShellTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "DeviceInfo.h"
#include "GameConfig.h"
#include "MobClickCpp.h"
#include "MainQueue.h"
#include "PlatformDefaults.h"
#include "PlatformUtil.h"
#include "UrlOpener.h"
#include "cocos2d.h"
#include "offerwall/HelloWorldManage.h"
#include "testing/EngineTesting.h"
#include "testing/WriteFault.h"
#include "zuzided.h"

namespace {

// Records whether the online parameter update finished and how, for loadOnlineParams to poll.
class ParamsLoaded : public umeng::MobClickOnlineConfigUpdateDelegate {
public:
    void onOnlineConfigUpdated(bool succeeded, void*) override
    {
        ok = succeeded;
        done = true;
    }
    bool ok = false;
    bool done = false;
};

void resetEverything()
{
    zuzided::shareApplication()->resetForTests();
    HelloWorldManage::destroyInstance();
    standin::resetStandIns();
    standin::setNetworkOverride(1);
    UrlOpener::setLaunchBrowser(false);
    DeviceInfo::setTablet(false);
    DeviceInfo::setSystemVersion("8.0");
    PlatformUtil::destroyInstance();
    GameConfig::destroyInstance();
    cocos2d::testing::resetEngine();
    umeng::MobClickCpp::resetForTesting();
}

}  // namespace

void ShellTest::SetUp()
{
    char pattern[] = "/tmp/zq-shell-test-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern then holds the created directory's name.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    _dir = pattern;
    resetEverything();
    cocos2d::UserDefault::setFilePath(_dir + "/");
    cocos2d::UserDefault::reset();
    PlatformDefaults::getInstance()->setFilePath(_dir + "/native-settings.json");
    useResourceDir("");
}

void ShellTest::TearDown()
{
    // Clears any injected write error first, so the reset and cleanup below run without it.
    cocos2d::testing::setWriteError(0);
    resetEverything();
    cocos2d::UserDefault::reset();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing during teardown.
    std::filesystem::remove_all(_dir, ignored);
}

void ShellTest::runFor(float seconds, float dt)
{
    // Rounds to the nearest frame count, with at least one: 0.1 seconds at 1/60 gives 6 frames,
    // 0.05 gives 3, and 0 still runs one.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    if (frames < 1) frames = 1;
    for (int i = 0; i < frames; ++i) {
        cocos2d::testing::stepFrames(1, dt);
        standin::frameTick(dt);
    }
}

void ShellTest::loadOnlineParams(const std::string& json)
{
    const std::string path = _dir + "/online.json";
    std::ofstream(path) << json;
    umeng::MobClickCpp::setOnlineConfigSource(path);
    ParamsLoaded listener;
    umeng::MobClickCpp::updateOnlineConfig(&listener, nullptr);
    // Pumps the update at most five times; if success has not been reported by then, the test
    // fails.
    for (int i = 0; i < 5 && !listener.done; ++i) umeng::MobClickCpp::update(0);
    ASSERT_TRUE(listener.done && listener.ok) << "online parameters did not load: " << json;
}

void ShellTest::useResourceDir(const std::string& dir)
{
    // An empty dir selects a folder that exists but holds nothing, so lookups of bundled files
    // fail.
    std::string d = dir.empty() ? _dir + "/no-resources" : dir;
    std::filesystem::create_directories(d);
    cocos2d::FileUtils::getInstance()->setSearchPaths({d});
}

void ShellTest::writeFile(const std::string& name, const std::string& text)
{
    std::ofstream(name, std::ios::binary) << text;
}

int ShellTest::overlayCount(const std::string& kind) const
{
    int n = 0;
    for (auto& o : standin::shownOverlays())
        if (o.kind == kind) ++n;
    return n;
}

std::string ShellTest::overlayText(const std::string& kind, size_t index) const
{
    // Returns the text at index from the first overlay of that kind that has enough texts, or an
    // empty string.
    for (auto& o : standin::shownOverlays())
        if (o.kind == kind && index < o.texts.size()) return o.texts[index];
    return "";
}

bool ShellTest::event(const std::string& name, const std::vector<std::string>& args)
{
    std::string error;
    bool ok = standin::handleNativeEvent(name, args, &error);
    // A refused event is recorded as a test failure, but the test goes on, and the result is also
    // returned for EXPECT checks.
    if (!ok) ADD_FAILURE() << "native " << name << ": " << error;
    return ok;
}
