/*
 * Tests GameConfig's stored settings and its reading of online parameters: defaults on an empty
 * store, setters that reach disk and survive a simulated relaunch, fallbacks from online value to
 * store to default, integer reading clamped to int range, and the random offer wall. Each test
 * starts from GameTest's fresh store, and fakebridge records which native call the offer wall
 * makes.
 */
#include <climits>
#include <cstdlib>

#include "FakeBridge.h"
#include "GameConfig.h"
#include "GameTestSupport.h"

USING_NS_CC;

namespace {

using GameConfigTest = GameTest;

TEST_F(GameConfigTest, EmptyStoreReadsTheDefaults)
{
    GameConfig* config = GameConfig::getInstance();
    EXPECT_EQ(config->getLeftCoins(), 0);
    EXPECT_FALSE(config->getRemoveAd());
    EXPECT_FALSE(config->getLoadedMainPageAd());
    EXPECT_EQ(config->getMainPageAdVersion(), 0);
    EXPECT_EQ(config->getTipNums(), 1);
    EXPECT_FALSE(config->isInReview());
    EXPECT_FALSE(config->isInChina());
    EXPECT_FALSE(config->isOnlineConfigReady());
    EXPECT_EQ(config->getAdCounter(), 0);
}

TEST_F(GameConfigTest, SettersReachTheStoreAndSurviveARestart)
{
    GameConfig* config = GameConfig::getInstance();
    config->setLeftCoins(123);
    config->setRemoveAd(true);
    config->setLoadedMainPageAd(true);
    config->setMainPageAdVersion(7);
    config->setInReview(true);

    // A new launch: the in-memory state is gone, the store is read from disk.
    GameConfig::destroyInstance();
    UserDefault::reset();
    config = GameConfig::getInstance();
    EXPECT_EQ(config->getLeftCoins(), 123);
    EXPECT_TRUE(config->getRemoveAd());
    EXPECT_TRUE(config->getLoadedMainPageAd());
    EXPECT_EQ(config->getMainPageAdVersion(), 7);
    // Review mode is not kept across a relaunch: set to true before, it reads false after.
    EXPECT_FALSE(config->isInReview());
}

TEST_F(GameConfigTest, SetMuteWithTheSameValueWritesNothing)
{
    GameConfig* config = GameConfig::getInstance();
    // Setting the default false writes no key at all; only a real change to true is stored.
    config->setMute(false);
    EXPECT_FALSE(UserDefault::getInstance()->hasKey("GameIsMuteState"));
    config->setMute(true);
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("GameIsMuteState", false));
}

TEST_F(GameConfigTest, OnlineParamFallsBackToTheStoreThenTheDefault)
{
    // Only "null", "NULL" and the empty string count as missing; a missing online value falls back
    // to the store, then to the given default.
    loadOnlineParams(R"({"given": "online", "nullLower": "null", "nullUpper": "NULL",
                         "nullMixed": "Null", "empty": "", "storedToo": "null"})");
    UserDefault::getInstance()->setStringForKey("storedToo", "from store");
    UserDefault::getInstance()->setStringForKey("onlyStored", "kept");

    struct Case {
        const char* key;
        const char* expected;
    } cases[] = {
        {"given", "online"},
        {"nullLower", "fallback"},
        {"nullUpper", "fallback"},
        {"nullMixed", "Null"},  // only the exact spellings count as missing
        {"empty", "fallback"},
        {"storedToo", "from store"},
        {"onlyStored", "kept"},
        {"absent", "fallback"},
    };
    GameConfig* config = GameConfig::getInstance();
    for (const Case& c : cases) {
        EXPECT_EQ(config->getOnlineParam(c.key, "fallback"), c.expected) << c.key;
    }
}

TEST_F(GameConfigTest, OnlineParamIntReadsTheLeadingNumberAndSaturates)
{
    loadOnlineParams(R"({"five": "5", "fiveLetters": "5abc", "blank": "", "fraction": "2.9",
                         "negative": "-3.7", "letters": "abc", "huge": "99999999999",
                         "hugeNegative": "-1e20", "spaced": "  42", "nan": "nan", "number": 12})");
    // The leading number is read and cut toward zero, so "2.9" gives 2 and "-3.7" gives -3. Text
    // with no number gives 0, not the default, which only absent, empty or non-text parameters
    // get. "-1e20" gives INT_MIN, so an exponent counts as part of the number.
    struct Case {
        const char* key;
        int expected;
    } cases[] = {
        {"five", 5},         {"fiveLetters", 5},  {"blank", 20},     {"absent", 20},
        {"fraction", 2},     {"negative", -3},    {"letters", 0},    {"huge", INT_MAX},
        {"hugeNegative", INT_MIN}, {"spaced", 42}, {"nan", 0},
        {"number", 20},  // parameters are texts: a JSON number is a missing one
    };
    GameConfig* config = GameConfig::getInstance();
    for (const Case& c : cases) {
        EXPECT_EQ(config->getOnlineParamInt(c.key, 20), c.expected) << c.key;
    }
}

TEST_F(GameConfigTest, ClampedAtoiReadsLikeAtoiWithinIntRange)
{
    struct Case {
        // Reads like atoi: leading spaces and a sign are accepted and reading stops at the first
        // non-digit, so "1.9" gives 1; unlike atoi, values beyond int range clamp, "2147483648" to
        // INT_MAX.
        const char* text;
        int expected;
    } cases[] = {
        {"3", 3}, {"  -2x", -2}, {"+4", 4}, {"abc", 0}, {"", 0},
        {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"-99999999999999999999", INT_MIN},
        {"1.9", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clampedAtoi(c.text), c.expected) << c.text;
    }
}

TEST_F(GameConfigTest, RandomOfferWallInReviewOpensNothingAndDrawsNothing)
{
    GameConfig::getInstance()->setInReview(true);
    // The first rand() after the same seed matches only if openRandomOfferWall drew nothing in
    // between.
    srand(99);
    const int first = rand();
    srand(99);
    openRandomOfferWall();
    EXPECT_EQ(rand(), first);
    EXPECT_TRUE(fakebridge::calls().empty());
}

TEST_F(GameConfigTest, RandomOfferWallPicksByTheDrawsParity)
{
    // An even draw opens the wall 2000, an odd one the wall 2001.
    struct Case {
        int parity;
        const char* opened;
        const char* other;
    } cases[] = {
        {0, "nativeOpenOfferWall2000", "nativeOpenOfferWall2001"},
        {1, "nativeOpenOfferWall2001", "nativeOpenOfferWall2000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        // Searches for the first seed whose first draw has the wanted parity, then reseeds so
        // openRandomOfferWall makes that same draw.
        unsigned seed = 1;
        for (;; ++seed) {
            srand(seed);
            if (rand() % 2 == c.parity) break;
        }
        // Cleared after the search, so only the wall's own calls are counted.
        fakebridge::reset();
        srand(seed);
        openRandomOfferWall();
        EXPECT_EQ(fakebridge::count(c.opened), 1);
        EXPECT_EQ(fakebridge::count(c.other), 0);
    }
}

}  // namespace
