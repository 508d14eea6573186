/*
 * Drives the levels' shared base class through a headless engine. Covered are the header with its
 * portrait and points, losing points to wrong answers and bomb ticks, game over and revival,
 * shared help requests, and the hint button, marker and text. Most tests build BareLevel, which
 * adds nothing to the base, run it in a fresh scene for one frame, and then advance time with
 * runFor so scheduled actions and callbacks fire. Points are read back from the store in memory
 * (storedHp) and from disk (saved), and sounds from the engine's log of audio requests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "Base.h"
#include "GameConfig.h"
#include "GameTestSupport.h"
#include "ShareKit.h"
#include "levels/G06.h"
#include "levels/G10.h"
#include "levels/G29.h"
#include "screens/GameOver.h"
#include "testing/EngineTesting.h"

USING_NS_CC;

namespace {

// A level with nothing of its own: only what the base builds on request.
class BareLevel : public Base {
    ZQ_LEVEL(BareLevel)
};

// Helpers over GameTest; SetUp empties the audio log and turns sound on, so hits and bombs leave
// requests that countRequests can tally.
class BaseTest : public GameTest {
protected:
    // Runs a fresh level's scene and returns the level.
    BareLevel* runLevel(bool withHeader) {
        BareLevel* level = BareLevel::create();
        // addHeader is called before the level joins the scene, so the header is in place by the
        // first frame.
        if (withHeader) level->addHeader();
        Scene* scene = Scene::create();
        scene->addChild(level);
        Director::getInstance()->runWithScene(scene);
        // One 1/60 s frame lets the scene start before the test inspects anything.
        runFor(1.0f / 60);
        return level;
    }

    // -99 marks a missing key and differs from every points value the tests expect.
    static int storedHp() { return UserDefault::getInstance()->getIntegerForKey("hp", -99); }

    // Counts entries that contain `file` anywhere, so a path around the file name still matches.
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

    // The nodes under `root` that show `picture`.
    static std::vector<cocos2d::testing::NodeInfo> showing(Node* root, const std::string& picture) {
        std::vector<cocos2d::testing::NodeInfo> found;
        for (const cocos2d::testing::NodeInfo& info : cocos2d::testing::collectNodes(root)) {
            // Only an exact match of the picture name counts.
            if (info.picture == picture) found.push_back(info);
        }
        return found;
    }
};

TEST_F(BaseTest, TheHeaderAndAWrongAnswerShowTheFiguresStages) {
    // sex picks the figure: 0 and 1 are the two boys with the first hit picture, 2 and 3 the two
    // girls with the second; a stage file is named for the points shown.
    struct Case {
        int sex;
        const char* stage3;
        const char* stage2;
        const char* hit;
    } cases[] = {
        {0, "boy1_hp03.png", "boy1_hp02.png", "hit01.png"},
        {1, "boy2_hp03.png", "boy2_hp02.png", "hit01.png"},
        {2, "girl2_hp03.png", "girl2_hp02.png", "hit02.png"},
        {3, "girl1_hp03.png", "girl1_hp02.png", "hit02.png"},
    };
    const Size visible = Director::getInstance()->getVisibleSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sex);
        // Each case starts from a fresh engine and an empty audio log, so nodes and counts belong
        // to this case alone.
        cocos2d::testing::resetEngine();
        cocos2d::testing::clearAudioRequests();
        UserDefault::getInstance()->setIntegerForKey("sex", c.sex);
        UserDefault::getInstance()->setIntegerForKey("hp", 3);
        BareLevel* level = runLevel(true);
        Label* points = dynamic_cast<Label*>(level->getChildByTag(Base::kPointsTag));
        ASSERT_NE(points, nullptr);
        // The label shows three spaces before the single digit.
        EXPECT_EQ(points->getString(), "   3");
        auto portraits = showing(level, c.stage3);
        ASSERT_EQ(portraits.size(), 1u);
        // With a visible width of 960, for example, the portrait stands at x 480 - 235 = 245.
        EXPECT_FLOAT_EQ(portraits[0].worldX, visible.width / 2 - 235);
        EXPECT_EQ(portraits[0].localZ, 998);

        // The argument is the level id, as the game-over test below shows.
        level->onWrongAnswer(10);
        runFor(1.0f / 60);
        EXPECT_EQ(storedHp(), 2);
        // saved() reads what is on disk, so the loss is written out at once and not only held in
        // memory.
        EXPECT_EQ(saved("hp"), "2") << "the lost point survives a restart";
        EXPECT_EQ(points->getString(), "   2");
        EXPECT_TRUE(showing(level, c.stage3).empty());
        portraits = showing(level, c.stage2);
        ASSERT_EQ(portraits.size(), 1u);
        // The new stage stands 5 further left than the first.
        EXPECT_FLOAT_EQ(portraits[0].worldX, visible.width / 2 - 240);
        const auto hits = showing(level, c.hit);
        ASSERT_EQ(hits.size(), 1u);
        // 1001 against the portrait's 998 draws the hit above the portrait.
        EXPECT_EQ(hits[0].localZ, 1001);
        // One hit sound per lost point.
        EXPECT_EQ(countRequests("Za.mp3"), 1);
        // The hit lasts 0.9 s and then goes.
        runFor(1.0f);
        EXPECT_TRUE(showing(level, c.hit).empty());
        EXPECT_FALSE(level->isHitAnimating());
    }
}

TEST_F(BaseTest, HelpRequestsShareOneOfTheFirstFiveLines) {
    struct Case {
        // Each \\n in the C++ literal reaches the JSON parser as \n, so the parameter's value is
        // newline-separated text. Only lines among the first five are shared, and with nothing but
        // empty lines nothing is shared and shareHelpRequest reports false.
        const char* lines;
        std::set<std::string> shared;
    } cases[] = {
        {"1\\n2\\n3\\n4\\n5\\n6\\n7", {"1", "2", "3", "4", "5"}},
        {"a\\nb\\nc", {"a", "b", "c"}},
        {"\\n\\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        loadOnlineParams(std::string(R"({"share_help": ")") + c.lines + "\"}");
        ShareKit::clearPosts();
        // A fixed seed makes the 100 draws repeatable; with seed 7 they reach each candidate line
        // at least once.
        std::srand(7);
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(Base::shareHelpRequest(), !c.shared.empty());
        }
        std::set<std::string> seen;
        // The set drops repeats, so only which lines were posted is compared, not how often.
        for (const ShareKit::Post& post : ShareKit::posts()) seen.insert(post.text);
        EXPECT_EQ(seen, c.shared);
    }
}

TEST_F(BaseTest, TheHintWaitsOnTheCorrectOptionUntilRevealed) {
    struct Case {
        const char* name;
        // make builds one of the real levels; correctTag is the tag of its right option among the
        // menu items, and text is the hint's full shown text, empty for a level whose hint has no
        // words.
        Base* (*make)();
        int correctTag;
        const char* text;
    } cases[] = {
        {"G10", [] { return static_cast<Base*>(G10::create()); }, 3, ""},
        {"G29", [] { return static_cast<Base*>(G29::create()); }, 2, "21"},
        {"G06", [] { return static_cast<Base*>(G06::create()); }, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cocos2d::testing::resetEngine();
        Base* level = c.make();
        ASSERT_NE(level, nullptr);
        Scene* scene = Scene::create();
        scene->addChild(level);
        Director::getInstance()->runWithScene(scene);
        runFor(1.0f / 60);

        Node* marker = level->getHintMarker();
        Label* text = dynamic_cast<Label*>(level->getHintLabel());
        ASSERT_NE(marker, nullptr);
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(marker->isVisible());
        EXPECT_FALSE(text->isVisible());
        EXPECT_TRUE(level->getHintButton()->isEnabled());

        Node* option = nullptr;
        for (const cocos2d::testing::NodeInfo& info : cocos2d::testing::collectNodes(level)) {
            // If several menu items carry the tag, the last one found wins.
            if (info.isMenuItem && info.tag == c.correctTag) option = info.node;
        }
        ASSERT_NE(option, nullptr);
        EXPECT_EQ(marker->getPosition(), option->getPosition());
        // The text sits 150 left of and 100 below the right option: an option at (400, 300) puts
        // it at (250, 200).
        EXPECT_EQ(text->getPosition(), option->getPosition() + Vec2(-150, -100));

        level->revealHint();
        EXPECT_TRUE(marker->isVisible());
        EXPECT_TRUE(text->isVisible());
        EXPECT_FALSE(level->getHintButton()->isEnabled());
        std::string shown = text->getString();
        // The shown text may run over a chain of labels, each the first child of the one before;
        // their strings are joined in order, and the cast takes every node in that chain to be a
        // Label.
        for (Node* n = text; !n->getChildren().empty();) {
            n = n->getChildren().at(0);
            shown += static_cast<Label*>(n)->getString();
        }
        EXPECT_EQ(shown, c.text);
        EXPECT_EQ(text->getColor(), Color3B::RED);
    }
}

TEST_F(BaseTest, AWrongAnswerDuringTheHitCostsNothing) {
    UserDefault::getInstance()->setIntegerForKey("hp", 5);
    BareLevel* level = runLevel(true);
    // The first wrong answer starts the 0.9 s hit; one during the hit leaves the points alone, and
    // once the hit has ended a wrong answer costs a point again.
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
    // Starting the counter at 3 lets the check below show that the last wrong answer still raised
    // it to 4.
    GameConfig::getInstance()->setAdCounter(3);
    level->onWrongAnswer(27);
    // A second charge in the same frame (a bomb tick, another touch) is ignored.
    level->onWrongAnswer(27);
    EXPECT_EQ(storedHp(), 0);
    EXPECT_EQ(saved("hp"), "0") << "the lost point survives a restart";
    // The last wrong answer still counts toward the next interstitial.
    EXPECT_EQ(GameConfig::getInstance()->getAdCounter(), 4);
    // No hit sound on the last point: the level goes to game over instead.
    EXPECT_EQ(countRequests("Za.mp3"), 0);
    // Two frames give the switch to game over time to take effect.
    runFor(2.0f / 60);
    ASSERT_NE(GameOver::getCurrent(), nullptr);
    EXPECT_EQ(GameOver::getCurrent()->getLevelId(), 27);
    EXPECT_EQ(Base::getCurrent(), nullptr);
}

TEST_F(BaseTest, ARevivalRebuildsTheLostLevelFromTheFirstQuestionToTheLast) {
    // The level table knows the ids 1 to 50; any other id rebuilds nothing.
    struct Case {
        int levelId;
        bool rebuilt;
    } cases[] = {{0, false}, {1, true}, {50, true}, {51, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelId);
        cocos2d::testing::resetEngine();
        UserDefault::getInstance()->setIntegerForKey("hp", 0);
        // flush writes the zero to disk, so saved() reads 0 for an id that rebuilds nothing.
        UserDefault::getInstance()->flush();
        Director::getInstance()->runWithScene(GameOver::createScene(c.levelId));
        runFor(1.0f / 60);
        ASSERT_NE(GameOver::getCurrent(), nullptr);
        GameOver::getCurrent()->restartLevel();
        runFor(2.0f / 60);
        if (!c.rebuilt) {
            EXPECT_EQ(Base::getCurrent(), nullptr);
            EXPECT_NE(GameOver::getCurrent(), nullptr);
            EXPECT_EQ(saved("hp"), "0");
            continue;
        }
        ASSERT_NE(Base::getCurrent(), nullptr);
        EXPECT_EQ(Base::getCurrent()->getLevelId(), c.levelId);
        // A revival sets the points back to 5 and writes them to disk.
        EXPECT_EQ(saved("hp"), "5") << "the revived run starts again with full integrity, also after a restart";
    }
}

TEST_F(BaseTest, TheBombChargesLevel50EveryTenSecondsUntilStopped) {
    UserDefault::getInstance()->setIntegerForKey("hp", 5);
    BareLevel* level = runLevel(false);
    level->startBomb();
    Label* count = dynamic_cast<Label*>(level->getChildByTag(Base::kBombLabelTag));
    ASSERT_NE(count, nullptr);
    // A tick comes once a second, give or take a frame.
    runFor(9.5f);
    // The label counts down once a second: after nine ticks it reads 1, and the tenth tick costs a
    // point and sets it back to 10.
    EXPECT_EQ(count->getString(), "1");
    EXPECT_EQ(storedHp(), 5);
    runFor(1.0f);
    EXPECT_EQ(count->getString(), "10");
    EXPECT_EQ(storedHp(), 4);
    EXPECT_EQ(saved("hp"), "4");
    EXPECT_EQ(countRequests("bomb.mp3"), 1);
    level->stopBomb();
    // Twelve more seconds with no tick: the label stays at 10 and no further point is lost.
    runFor(12);
    EXPECT_EQ(count->getString(), "10");
    EXPECT_EQ(storedHp(), 4);
}

TEST_F(BaseTest, TheHintPulsesUntilTheLevelStopsItsCallbacks) {
    GameConfig::getInstance()->setInReview(false);
    BareLevel* level = runLevel(true);
    MenuItem* hint = level->getHintButton();
    ASSERT_NE(hint, nullptr);
    // First pulse after 0.5 s, then every 2 s, each 1.5 s long.
    runFor(0.6f);
    // At 0.6 s the first pulse (due at 0.5 s) runs; at 2.1 s it is over, leaving the scale at 0.8;
    // at 2.6 s the second pulse, due at 2.5 s, runs.
    EXPECT_EQ(hint->getNumberOfRunningActions(), 1);
    runFor(1.5f);
    EXPECT_EQ(hint->getNumberOfRunningActions(), 0);
    EXPECT_FLOAT_EQ(hint->getScale(), 0.8f);
    runFor(0.5f);
    EXPECT_EQ(hint->getNumberOfRunningActions(), 1);
    // stopBomb stops the level's scheduled callbacks, the hint pulse among them.
    level->stopBomb();
    // The pulse under way ends; the ones due at 4.5 s and 6.5 s never start.
    for (int i = 0; i < 4; ++i) {
        runFor(1.0f);
        // Only the first second, 2.6 s to 3.6 s, still sees the pulse begun at 2.5 s, which ends
        // at 4.0 s.
        EXPECT_EQ(hint->getNumberOfRunningActions(), i == 0 ? 1 : 0) << "second " << i;
    }
    EXPECT_FLOAT_EQ(hint->getScale(), 0.8f);
}

TEST_F(BaseTest, HintAndDialogHelpersAreHarmlessOnABareLevel) {
    BareLevel* level = runLevel(false);
    level->revealHint();
    // solve() with no argument counts one solve, and kKeepUnsolved leaves the count at 1.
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
    // Never added to a scene, the level is kept alive by retain against the autorelease pool;
    // release balances it at the end.
    level->retain();
    struct Case {
        int sex, points;
        const char* file;
    } cases[] = {
        {0, 5, "boy1_hp05.png"}, {1, 1, "boy2_hp01.png"}, {2, 3, "girl2_hp03.png"}, {3, 4, "girl1_hp04.png"},
        {4, 3, ""},              {-1, 3, ""},             {0, 0, ""},              {0, 6, ""},
    };
    // A figure outside 0 to 3 or points outside 1 to 5 give an empty file name.
    for (const Case& c : cases) {
        EXPECT_EQ(level->portraitFile(c.sex, c.points), c.file) << "sex " << c.sex << ", points " << c.points;
    }
    level->release();
}

}  // namespace
