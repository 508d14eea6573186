/*
 * Gives every game test a clean launch and a clean exit: SetUp clears the shared singletons,
 * engine, analytics and fake bridge, then points the store at a new temporary directory, and
 * TearDown clears them again and deletes that directory. Tests move a float game clock forward
 * with runFor. JumpRecorder reads that clock through a pointer to stamp each "jump" notification.
 * loadOnlineParams writes the parameters to a file in the temporary directory and ticks the
 * analytics kit until its update delegate reports back.
 */
#include "GameTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "FakeBridge.h"
#include "GameConfig.h"
#include "MobClickCpp.h"
#include "PlatformUtil.h"
#include "StandInControl.h"
#include "testing/EngineTesting.h"
#include "testing/WriteFault.h"

USING_NS_CC;

namespace {

// Records whether the kit has finished an online-parameter update and whether it succeeded;
// loadOnlineParams polls done.
class ParamsLoaded : public umeng::MobClickOnlineConfigUpdateDelegate {
public:
    void onOnlineConfigUpdated(bool succeeded, void*) override { ok = succeeded; done = true; }
    bool ok = false;
    bool done = false;
};

}  // namespace

void GameTest::SetUp()
{
    PlatformUtil::destroyInstance();
    GameConfig::destroyInstance();
    standin::resetStandIns();
    cocos2d::testing::resetEngine();
    umeng::MobClickCpp::resetForTesting();
    fakebridge::reset();

    // mkdtemp rewrites the trailing XXXXXX in place, so the array must be writable and the created
    // name is read back from it.
    char pattern[] = "/tmp/zq-game-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    _dir = pattern;
    // The path is set before the store is reset, so whatever the store reads next comes from the
    // empty directory.
    UserDefault::setFilePath(_dir + "/");
    UserDefault::reset();
    _now = 0;
}

void GameTest::TearDown()
{
    // Clears any injected write error first, so the resets below are not failed by one a test left
    // set.
    cocos2d::testing::setWriteError(0);
    PlatformUtil::destroyInstance();
    GameConfig::destroyInstance();
    standin::resetStandIns();
    cocos2d::testing::resetEngine();
    umeng::MobClickCpp::resetForTesting();
    UserDefault::reset();
    // The error_code overload of remove_all reports failure instead of throwing, so a directory
    // that is already gone does not fail teardown.
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
}

std::string GameTest::saved(const char* key)
{
    const std::map<std::string, std::string> values = UserDefault::readSaved();
    const auto it = values.find(key);
    // A missing key gives the marker "(nothing)", so a test can tell an absent key from an empty
    // stored value.
    return it == values.end() ? "(nothing)" : it->second;
}

void GameTest::loadOnlineParams(const std::string& json)
{
    const std::string path = _dir + "/online.json";
    // The temporary stream is flushed and closed at the end of this statement, before the kit is
    // told to read the file.
    std::ofstream(path) << json;
    umeng::MobClickCpp::setOnlineConfigSource(path);
    ParamsLoaded listener;
    umeng::MobClickCpp::updateOnlineConfig(&listener, nullptr);
    // Gives the kit up to five update ticks to report; if it has not reported by then, the
    // assertion below fails and shows the JSON.
    for (int i = 0; i < 5 && !listener.done; ++i) {
        umeng::MobClickCpp::update(0);
    }
    ASSERT_TRUE(listener.done && listener.ok) << "online parameters did not load: " << json;
}

void GameTest::runFor(float seconds, float dt)
{
    // Half a frame comes off the target so float drift cannot add or drop a frame: runFor(1.0f) at
    // 1/60 stops after 60 frames, because 1.0 exceeds 1 - 1/120.
    const float end = _now + seconds - dt / 2;
    while (_now < end) {
        cocos2d::testing::stepFrames(1, dt);
        _now += dt;
    }
}

JumpRecorder::JumpRecorder(const float* clock) : _clock(clock)
{
    // A nullptr sender filter means a "jump" from any sender is stamped.
    __NotificationCenter::getInstance()->addObserver(this, callfuncO_selector(JumpRecorder::onJump), "jump",
                                                     nullptr);
}

JumpRecorder::~JumpRecorder()
{
    // Unregisters so the notification center cannot call a recorder that has been destroyed.
    __NotificationCenter::getInstance()->removeAllObservers(this);
}

void JumpRecorder::onJump(Ref*)
{
    // Stamps the game time the clock holds at delivery; the pointed-to clock must outlive the
    // recorder.
    times.push_back(*_clock);
}
