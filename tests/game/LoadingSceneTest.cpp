/*
 * Runs LoadingScene through the engine's frame loop. It checks the loading label's dot cycle over
 * game time, and checks that a "jump" notification starts one fade transition to MenuScene.
 */
#include "GameTestSupport.h"
#include "screens/LoadingScene.h"
#include "screens/MenuScene.h"

USING_NS_CC;

namespace {

class LoadingSceneTest : public GameTest {
protected:
    LoadingScene* show()
    {
        Scene* scene = LoadingScene::createScene();
        Director::getInstance()->runWithScene(scene);
        runFor(1.0f / 60);
        // The screen is taken to be the scene's first child; dynamic_cast yields null otherwise,
        // which the dots test asserts against.
        return dynamic_cast<LoadingScene*>(scene->getChildren().at(0));
    }

    static std::string loadingText(LoadingScene* screen)
    {
        for (Node* child : screen->getChildren()) {
            // The first Label child is taken as the loading text.
            if (auto* label = dynamic_cast<Label*>(child)) return label->getString();
        }
        return "";
    }
};

TEST_F(LoadingSceneTest, DotsCycleEveryHalfSecondAfterTheFirstHalfSecond)
{
    LoadingScene* screen = show();
    ASSERT_NE(screen, nullptr);
    const char* const cycle[] = {"Loading .", "Loading . .", "Loading . . .", "Loading .", "Loading . ."};
    EXPECT_EQ(loadingText(screen), cycle[0]);
    // Shown at 1/60 s, then 0.45 s more stays under the first half second, so one dot remains;
    // each later 0.5 s step adds one dot, wrapping back to one after three.
    runFor(0.45f);
    EXPECT_EQ(loadingText(screen), cycle[0]);
    for (int i = 1; i < 5; ++i) {
        runFor(0.5f);
        EXPECT_EQ(loadingText(screen), cycle[i]) << "change " << i;
    }
}

TEST_F(LoadingSceneTest, JumpFadesToTheMenuOnceAndASecondJumpReachesNobody)
{
    show();
    __NotificationCenter::getInstance()->postNotification("jump");
    runFor(1.0f / 60);
    // The first jump replaces the running scene with a TransitionFadeTR whose incoming scene is
    // the menu.
    auto* fade = dynamic_cast<TransitionFadeTR*>(Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_NE(dynamic_cast<MenuScene*>(fade->getInScene()), nullptr);

    __NotificationCenter::getInstance()->postNotification("jump");
    runFor(1.0f / 60);
    // A second jump during the fade starts no new transition: the same fade is still running.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), fade);

    runFor(2.0f);
    // Two more seconds let the fade finish and leave the menu as the running scene.
    EXPECT_NE(dynamic_cast<MenuScene*>(Director::getInstance()->getRunningScene()), nullptr);
}

}  // namespace
