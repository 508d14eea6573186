/*
 * Checks the settings screen on an install whose store has no "sound" key. The menu requests no
 * audio, the speaker shows jy.png, and one tap on the speaker switches sound on, shows yl.png and
 * requests the background music.
 */
#include <algorithm>

#include "GameTestSupport.h"
#include "screens/MenuScene.h"
#include "screens/SetScene.h"
#include "testing/EngineTesting.h"

USING_NS_CC;

namespace {

// An installation whose store lost "sound" (no first-run defaults here): it
// reads as off everywhere, and the speaker's first tap switches it on.
class SetSceneTest : public GameTest {
protected:
    static std::string speakerPicture(Scene* scene)
    {
        auto* speaker = dynamic_cast<Sprite*>(scene->getChildByTag(SetScene::kSpeakerTag));
        // Empty when no child has the speaker tag or the child is not a Sprite.
        return speaker ? speaker->getResourceName() : "";
    }
    static bool requested(const std::string& request)
    {
        const std::vector<std::string> log = cocos2d::testing::audioRequests();
        // Searches the engine's log of audio requests for an exact request string.
        return std::find(log.begin(), log.end(), request) != log.end();
    }
};

TEST_F(SetSceneTest, MissingSoundKeyReadsAsOffAndTheFirstTapSwitchesItOn)
{
    ASSERT_FALSE(UserDefault::getInstance()->hasKey("sound"));
    // Starts the audio log empty, so only this test's requests count.
    cocos2d::testing::clearAudioRequests();
    Director::getInstance()->runWithScene(MenuScene::create());
    runFor(1.0f / 60);
    // With the key missing, the menu treats sound as off and asks for no music.
    EXPECT_TRUE(cocos2d::testing::audioRequests().empty());

    SetScene* settings = SetScene::create();
    Director::getInstance()->replaceScene(settings);
    runFor(1.0f / 60);
    EXPECT_EQ(speakerPicture(settings), "jy.png");

    const Size visible = Director::getInstance()->getVisibleSize();
    // The speaker sits 80 points below the centre of the visible area.
    const Vec2 speaker(visible.width / 2, visible.height / 2 - 80);
    cocos2d::testing::touchBegan(speaker);
    // A touch that begins and ends on the same point counts as a tap.
    cocos2d::testing::touchEnded(speaker);
    runFor(1.0f / 60);
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("sound", false));
    EXPECT_EQ(speakerPicture(settings), "yl.png");
    EXPECT_TRUE(requested("play-music MainBg.mp3")) << "once, not looping";
}

}  // namespace
