#include <gtest/gtest.h>

#include <algorithm>

#include "Base.h"
#include "GameTestSupport.h"
#include "screens/GameOver.h"
#include "testing/EngineTesting.h"

USING_NS_CC;

namespace {

// A level with nothing of its own: only what the base builds on request.
class BareLevel : public Base {
    ZQ_LEVEL(BareLevel)
};

class BaseTest : public GameTest {
protected:
    // Runs a fresh level's scene and returns the level.
    BareLevel* runLevel(bool withHeader) {
        BareLevel* level = BareLevel::create();
        if (withHeader) level->addHeader();
        Scene* scene = Scene::create();
        scene->addChild(level);
        Director::getInstance()->runWithScene(scene);
        runFor(1.0f / 60);
        return level;
    }

    static int storedHp() { return UserDefault::getInstance()->getIntegerForKey("hp", -99); }

    static long countRequests(const std::string& file) {
        const std::vector<std::string> log = cocos2d::testing::audioRequests();
        return std::count_if(log.begin(), log.end(),
                             [&](const std::string& r) { return r.find(file) != std::string::npos; });
    }

    void SetUp() override {
        GameTest::SetUp();
        cocos2d::testing::clearAudioRequests();
        UserDefault::getInstance()->setBoolForKey("sound", true);
    }
};

TEST_F(BaseTest, AWrongAnswerDuringTheHitCostsNothing) {
    UserDefault::getInstance()->setIntegerForKey("hp", 5);
    BareLevel* level = runLevel(true);
    level->onWrongAnswer(10);
    EXPECT_EQ(storedHp(), 4);
    EXPECT_TRUE(level->isHitAnimating());
    level->onWrongAnswer(10);
    EXPECT_EQ(storedHp(), 4);
    runFor(1.0f);
    EXPECT_FALSE(level->isHitAnimating());
    level->onWrongAnswer(10);
    EXPECT_EQ(storedHp(), 3);
}

TEST_F(BaseTest, TheLastPointIsTakenOnceAndOpensGameOverForThatLevel) {
    UserDefault::getInstance()->setIntegerForKey("hp", 1);
    BareLevel* level = runLevel(true);
    level->onWrongAnswer(27);
    // A second charge in the same frame (a bomb tick, another touch) is ignored.
    level->onWrongAnswer(27);
    EXPECT_EQ(storedHp(), 0);
    EXPECT_EQ(countRequests("Za.mp3"), 0);
    runFor(2.0f / 60);
    ASSERT_NE(GameOver::getCurrent(), nullptr);
    EXPECT_EQ(GameOver::getCurrent()->getLevelId(), 27);
    EXPECT_EQ(Base::getCurrent(), nullptr);
}

TEST_F(BaseTest, TheBombChargesLevel50EveryTenSecondsUntilStopped) {
    UserDefault::getInstance()->setIntegerForKey("hp", 5);
    BareLevel* level = runLevel(false);
    level->startBomb();
    Label* count = dynamic_cast<Label*>(level->getChildByTag(Base::kBombLabelTag));
    ASSERT_NE(count, nullptr);
    // A tick comes once a second, give or take a frame.
    runFor(9.5f);
    EXPECT_EQ(count->getString(), "1");
    EXPECT_EQ(storedHp(), 5);
    runFor(1.0f);
    EXPECT_EQ(count->getString(), "10");
    EXPECT_EQ(storedHp(), 4);
    EXPECT_EQ(countRequests("bomb.mp3"), 1);
    level->stopBomb();
    runFor(12);
    EXPECT_EQ(count->getString(), "10");
    EXPECT_EQ(storedHp(), 4);
}

TEST_F(BaseTest, HintAndDialogHelpersAreHarmlessOnABareLevel) {
    BareLevel* level = runLevel(false);
    level->revealHint();
    level->solve();
    EXPECT_EQ(level->getSolved(), 1);
    level->solve(Base::kKeepUnsolved);
    EXPECT_EQ(level->getSolved(), 1);
    // Not in the play order: nowhere to go, so it stays.
    level->goToNextLevel();
    runFor(2.0f / 60);
    EXPECT_EQ(Base::getCurrent(), level);
}

TEST_F(BaseTest, ThePortraitFollowsTheFigureAndThePoints) {
    BareLevel* level = BareLevel::create();
    ASSERT_NE(level, nullptr);
    level->retain();
    struct Case {
        int sex, points;
        const char* file;
    } cases[] = {
        {0, 5, "boy1_hp05.png"}, {1, 1, "boy2_hp01.png"}, {2, 3, "girl2_hp03.png"}, {3, 4, "girl1_hp04.png"},
        {4, 3, ""},              {-1, 3, ""},             {0, 0, ""},              {0, 6, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(level->portraitFile(c.sex, c.points), c.file) << "sex " << c.sex << ", points " << c.points;
    }
    level->release();
}

}  // namespace
