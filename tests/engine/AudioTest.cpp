/*
 * The tests drive the sound engine with no audio device, so it plays nothing but records each
 * request in a log that can be read and cleared. Each test points file lookup at a fresh temporary
 * folder holding two sound files. It calls the engine's public methods and then compares the
 * request log, turned into text, with the expected order of requests. Ending the engine and
 * clearing the log on both SetUp and TearDown keeps one test's music state and requests out of the
 * next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SimpleAudioEngine.h"
#include "platform/FileUtils.h"

using CocosDenshion::SimpleAudioEngine;
using Kind = SimpleAudioEngine::RequestKind;
namespace fs = std::filesystem;

namespace {

// Headless engine with a resource folder holding two sounds (headless never
// decodes them, so any bytes do).
class AudioTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in the buffer with a unique name, which is why the pattern
        // is a writable array and is read back after the call.
        char pattern[] = "/tmp/zq-audio-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::ofstream(dir / "MainBg.mp3") << "not really mp3";
        std::ofstream(dir / "Za.mp3") << "not really mp3";
        // The search paths are saved here so TearDown can put them back. Until then, only the
        // temporary folder is searched.
        savedSearchPaths = cocos2d::FileUtils::getInstance()->getSearchPaths();
        cocos2d::FileUtils::getInstance()->setSearchPaths({dir.string()});
        // Ending the engine and clearing the log drops any track or request left over from another
        // test.
        SimpleAudioEngine::end();
        SimpleAudioEngine::clearRequestLog();
    }
    void TearDown() override
    {
        SimpleAudioEngine::end();
        SimpleAudioEngine::clearRequestLog();
        cocos2d::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        fs::remove_all(dir);
    }

    static std::vector<std::string> describeLog()
    {
        std::vector<std::string> lines;
        for (const auto& request : SimpleAudioEngine::getRequestLog()) {
            // Each entry becomes "kind file", with " loop" added for looping requests. A request
            // with no file, such as a pause before anything has played, gives "pause-music " with
            // a trailing space.
            lines.push_back(std::string(SimpleAudioEngine::requestKindName(request.kind)) + " " + request.file +
                            (request.loop ? " loop" : ""));
        }
        return lines;
    }

    fs::path dir;
    std::vector<std::string> savedSearchPaths;
};

TEST_F(AudioTest, HeadlessRecordsEveryRequestInOrder)
{
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    EXPECT_FALSE(SimpleAudioEngine::isDeviceEnabled());

    audio->pauseBackgroundMusic();  // nothing playing yet: harmless
    audio->playBackgroundMusic("MainBg.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    unsigned int first = audio->playEffect("Za.mp3", false, 1.0f, 0.0f, 1.0f);
    unsigned int second = audio->playEffect("Za.mp3");
    // An effect that plays gets a nonzero id, and two plays of the same file get different ids.
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Playing again replaces the paused track and starts it over.
    audio->playBackgroundMusic("MainBg.mp3", false);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    EXPECT_EQ(describeLog(), (std::vector<std::string>{
                                 "pause-music ",
                                 "play-music MainBg.mp3 loop",
                                 "play-effect Za.mp3",
                                 "play-effect Za.mp3",
                                 "pause-music MainBg.mp3",
                                 "play-music MainBg.mp3",
                                 "pause-music MainBg.mp3",
                                 "resume-music MainBg.mp3",
                                 "stop-music MainBg.mp3",
                             }));
    SimpleAudioEngine::clearRequestLog();
    EXPECT_TRUE(SimpleAudioEngine::getRequestLog().empty());
}

TEST_F(AudioTest, MissingSoundIsLoggedByNameAndRecorded)
{
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    audio->playBackgroundMusic("MainBg.mp3", true);

    testing::internal::CaptureStderr();
    // A missing effect returns 0 as its id but is still recorded in the log.
    EXPECT_EQ(audio->playEffect("bomb.mp3"), 0u);
    audio->playBackgroundMusic("stage.mp3", true);
    std::string logged = testing::internal::GetCapturedStderr();

    EXPECT_NE(logged.find("\"bomb.mp3\""), std::string::npos) << logged;
    EXPECT_NE(logged.find("\"stage.mp3\""), std::string::npos) << logged;
    // Two missing files must produce exactly two lines on stderr, so nothing else may be written
    // there during the capture.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 2) << "one line per missing file: " << logged;
    EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << "the old track was replaced, the new one cannot play";
    EXPECT_EQ(describeLog(), (std::vector<std::string>{
                                 "play-music MainBg.mp3 loop",
                                 "play-effect bomb.mp3",
                                 "play-music stage.mp3 loop",
                             }));
    // The failed play left no track to resume, so music stays stopped.
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

}  // namespace
