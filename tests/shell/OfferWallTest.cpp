/*
 * Tests the offer-wall manager and how its points become coins. A configuration, from the
 * wallConfig online parameter or else from HWdefaultConfig.txt, gives a list of adapters, each
 * with a half-open range of draws; show() picks a wall by a random draw, show(name) opens one by
 * name. Points from the wall service are refreshed and consumed into the HWSCORERECODE store, and
 * a later sync moves them into the coins, taking them out of the store only once the coins are
 * saved. Events script the service, write errors the disk, and every test checks that points are
 * credited exactly once.
 */
#include <climits>
#include <filesystem>

#include "Bridge.h"
#include "GameConfig.h"
#include "NativeRandom.h"
#include "OfferWallService.h"
#include "PlatformDefaults.h"
#include "PlatformUtil.h"
#include "ShellTestSupport.h"
#include "offerwall/AnAdpter.h"
#include "offerwall/HelloWorldManage.h"
#include "platform/UserDefault.h"
#include "testing/WriteFault.h"

namespace {

// Only the addresses of these two are used: they are passed as window and controller and never
// read.
int g_window, g_controller;

// A second and a third platform, known only to the tests, which remember the
// walls they were asked to open.
std::vector<std::string> g_testWallsShown;

// The two template letters become platformName, so each test adapter carries the two-letter name
// its config entry uses; show() only records that name.
template <char First, char Second>
class TestAdpter : public HWAdapter {
public:
    void initialize(const rapidjson::Value& entry, void* window, void* viewController) override
    {
        HWAdapter::initialize(entry, window, viewController);
        platformName = std::string{First, Second};
    }
    void show() override { g_testWallsShown.push_back(platformName); }
};

class OfferWallTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Registered under these names, the config entries Bo and Cu find these adapters, while an
        // unregistered name such as Xy is skipped.
        HelloWorldManage::registerAdapterClass("BoAdpter", [] { return std::make_unique<TestAdpter<'B', 'o'>>(); });
        HelloWorldManage::registerAdapterClass("CuAdpter", [] { return std::make_unique<TestAdpter<'C', 'u'>>(); });
        // The vector is global and outlives each test, so it is emptied here.
        g_testWallsShown.clear();
    }
    HelloWorldManage* makeManager(bool review = false)
    {
        return HelloWorldManage::defaultManage(review, &g_window, &g_controller);
    }
    int stored() { return PlatformDefaults::getInstance()->getInteger("HWSCORERECODE", 0); }
    int coins() { return GameConfig::getInstance()->getLeftCoins(); }
    OfferWallService* service() { return OfferWallService::getInstance(); }
};

struct Range {
    std::string name;
    int min, max;
};

// Flattens the adapters into name and range so a whole configuration compares in one EXPECT_EQ and
// prints readably on failure.
std::vector<Range> ranges(HelloWorldManage* m)
{
    std::vector<Range> out;
    for (auto& a : m->platformsArr()) out.push_back({a->platformName, a->randomMin, a->randomMax});
    return out;
}

bool operator==(const Range& a, const Range& b)
{
    return a.name == b.name && a.min == b.min && a.max == b.max;
}

std::ostream& operator<<(std::ostream& os, const Range& r)
{
    // Printed as [min,max): a draw from min to max-1 falls in the range.
    return os << r.name << "[" << r.min << "," << r.max << ")";
}

// Escapes quotes and backslashes so the configuration text can sit as a JSON string inside the
// online parameters.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char ch : text) {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + "\"";
}

// A single platform An holding the whole range with key filekey, so that key shows when the file
// was used.
const char* kGoodFile = R"({"platforms":[{"platformName":"An","showProbability":100,"AppID":"filekey"}]})";

TEST_F(OfferWallTest, ConfigurationGivesAdaptersAndRanges)
{
    struct Case {
        const char* what;
        std::string wallConfig;  // online parameter ("" none)
        bool file;               // a valid HWdefaultConfig.txt exists
        std::vector<Range> expected;
        // The sum of the probabilities taken: An 20, Bo "30" given as a string, and Cu 50 give
        // [0,20), [20,50), [50,100) and a count of 100.
        int randomCount;
        const char* anKey;  // the key the wall of "An" opens with; nullptr: not checked
    } cases[] = {
        {"unknown class skipped",
         R"({"platforms":[{"platformName":"An","showProbability":60,"AppID":"k"},{"platformName":"Xy","showProbability":40}]})",
         false, {{"An", 0, 60}}, 60, "k"},
        {"ranges follow each other",
         R"({"platforms":[{"platformName":"An","showProbability":20,"AppID":"a"},{"platformName":"Bo","showProbability":"30"},{"platformName":"Cu","showProbability":50}]})",
         false, {{"An", 0, 20}, {"Bo", 20, 50}, {"Cu", 50, 100}}, 100, "a"},
        {"empty parameter uses the file", "", true, {{"An", 0, 100}}, 100, "filekey"},
        {"broken parameter: no walls, the file is not used", "{\"platforms\":[", true, {}, 0, nullptr},
        {"nothing anywhere", "", false, {}, 0, nullptr},
        {"an empty key keeps its place and range",
         R"({"platforms":[{"platformName":"An","showProbability":50,"AppID":""},{"platformName":"Bo","showProbability":10}]})",
         false, {{"An", 0, 50}, {"Bo", 50, 60}}, 60, ""},
        {"a missing key too", R"({"platforms":[{"platformName":"An","showProbability":30}]})", false,
         {{"An", 0, 30}}, 30, ""},
        {"a platform listed twice: its first entry only",
         R"({"platforms":[{"platformName":"An","showProbability":20,"AppID":"a"},{"platformName":"Bo","showProbability":30},{"platformName":"An","showProbability":50,"AppID":"b"}]})",
         false, {{"An", 0, 20}, {"Bo", 20, 50}}, 50, "a"},
        {"probability out of range counts 0",
         R"({"platforms":[{"platformName":"An","showProbability":150,"AppID":"k"}]})", false, {{"An", 0, 0}}, 0,
         "k"},
        {"not an object", "[1,2]", false, {}, 0, nullptr},
        {"entries that are not objects", R"({"platforms":[3,"An",{"platformName":"An","AppID":"q"}]})", false,
         {{"An", 0, 0}}, 0, "q"},
    };
    // Each case starts from a fresh manager and service and its own resource folder, named by the
    // case's index in the array, so a file written for one case is never seen by another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HelloWorldManage::destroyInstance();
        service()->reset();
        std::string res = _dir + "/res-" + std::to_string(&c - cases);
        useResourceDir(res);
        if (c.file) writeFile(res + "/HWdefaultConfig.txt", kGoodFile);
        // An empty wallConfig leaves the parameter out altogether.
        loadOnlineParams(c.wallConfig.empty() ? "{}" : "{\"wallConfig\":" + quoted(c.wallConfig) + "}");
        testing::internal::CaptureStderr();
        HelloWorldManage* m = makeManager();
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ranges(m), c.expected);
        EXPECT_EQ(m->randomCount(), c.randomCount);
        // Only the broken parameter logs the format error: it starts like a platforms list and
        // yields no walls. "[1,2]" also yields none but logs nothing.
        EXPECT_EQ(logged.find("loadConfigData:数据格式错误!") != std::string::npos,
                  c.wallConfig.rfind("{\"platforms\":[", 0) == 0 && c.expected.empty())
            << logged;
        // The last key the service received shows which entry, or the file, was used; an empty or
        // missing AppID opens with an empty key.
        if (c.anKey) {
            m->show("An");
            ASSERT_FALSE(service()->openedKeys().empty());
            EXPECT_EQ(service()->openedKeys().back(), c.anKey);
        }
    }
}

TEST_F(OfferWallTest, RandomShowFollowsTheRanges)
{
    loadOnlineParams("{\"wallConfig\":" +
                     quoted(R"({"platforms":[{"platformName":"Bo","showProbability":20},)"
                            R"({"platformName":"Cu","showProbability":30}]})") +
                     "}");
    HelloWorldManage* m = makeManager();
    struct Case {
        unsigned draw;
        const char* wall;  // "" when no wall opens
    } cases[] = {{0, "Bo"}, {19, "Bo"}, {20, "Cu"}, {49, "Cu"}, {50, ""}, {4294967295u, ""}, {4294967219u, "Bo"}};
    // The expected walls fit the draw taken modulo 100 against ranges that cover only 0 to 49:
    // 4294967219 leaves 19, inside Bo; 50 and 4294967295, which leaves 95, fall past Cu, so
    // nothing opens.
    for (const Case& c : cases) {
        // forceNext fixes the next random value, so each show() uses the case's draw.
        NativeRandom::forceNext(c.draw);
        g_testWallsShown.clear();
        m->show();
        EXPECT_EQ(g_testWallsShown, c.wall[0] ? std::vector<std::string>{c.wall} : std::vector<std::string>{})
            << c.draw;
    }
}

TEST_F(OfferWallTest, ReviewManagerDoesNothing)
{
    // The file exists and 9 points are stored, yet the manager made with true loads no config,
    // opens nothing and reports a score of 0.
    writeFile(_dir + "/no-resources/HWdefaultConfig.txt", kGoodFile);
    PlatformDefaults::getInstance()->setInteger("HWSCORERECODE", 9);
    HelloWorldManage* m = makeManager(true);
    EXPECT_TRUE(m->platformsArr().empty());
    EXPECT_FALSE(m->isDidFinishLoadConfig());
    m->show("An");
    EXPECT_TRUE(service()->openedKeys().empty());
    EXPECT_EQ(m->queryScore(), 0);
}

TEST_F(OfferWallTest, OpenCodesReachTheWall)
{
    writeFile(_dir + "/no-resources/HWdefaultConfig.txt", kGoodFile);
    struct Case {
        void (*open)();
        bool opens;
    } cases[] = {{nativeOpenOfferWall2000, true}, {nativeOpenOfferWall2001, true}, {nativeOpenOfferWall2002, true},
                 {nativeOpenOfferWall2003, false}, {nativeOpenOfferWall2004, true}};
    // Codes 2000, 2001, 2002 and 2004 each open one wall and 2003 none; closeWall shuts each
    // before the next code.
    for (const Case& c : cases) {
        size_t before = service()->openedKeys().size();
        c.open();
        EXPECT_EQ(service()->openedKeys().size() - before, c.opens ? 1u : 0u);
        service()->closeWall();
    }
    // Every open used the file's single entry, so the first key is filekey.
    EXPECT_EQ(service()->openedKeys().front(), "filekey");
}

TEST_F(OfferWallTest, OpeningBeforeInitialisingMakesTheManager)
{
    writeFile(_dir + "/no-resources/HWdefaultConfig.txt", kGoodFile);
    // No manager exists until a wall is opened; the open call makes one and shows the offerwall
    // overlay.
    EXPECT_EQ(HelloWorldManage::defaultManage(), nullptr);
    nativeOpenOfferWall2000();
    ASSERT_NE(HelloWorldManage::defaultManage(), nullptr);
    EXPECT_EQ(overlayCount("offerwall"), 1);
    EXPECT_TRUE(event("offerwall-close"));
    EXPECT_EQ(overlayCount("offerwall"), 0);
}

TEST_F(OfferWallTest, EarnedPointsBecomeCoinsExactlyOnce)
{
    writeFile(_dir + "/no-resources/HWdefaultConfig.txt", kGoodFile);
    EXPECT_EQ(nativeSyncOfferWallPoints(), 0);  // no manager yet: nothing
    nativeInitOfferWall();
    int start = coins();

    EXPECT_TRUE(event("offerwall-points", {"35"}));
    EXPECT_EQ(nativeSyncOfferWallPoints(), 0);  // asks the service; nothing stored yet
    runFor(0.1f);
    // After 0.1 seconds the service has answered: the 35 left the service, now at 0, and sit in
    // the store, not yet in the coins.
    EXPECT_EQ(stored(), 35);
    EXPECT_EQ(service()->balance(), 0);
    EXPECT_EQ(coins(), start);

    // This sync credits the stored 35 as coins and clears the store; the syncs after it find
    // nothing left and add no more.
    EXPECT_EQ(nativeSyncOfferWallPoints(), 0);
    EXPECT_EQ(coins(), start + 35);
    EXPECT_EQ(stored(), 0);
    runFor(0.1f);
    EXPECT_EQ(nativeSyncOfferWallPoints(), 0);
    runFor(0.1f);
    EXPECT_EQ(coins(), start + 35);
    EXPECT_EQ(stored(), 0);
}

// A platform listed twice must not take the points twice.
TEST_F(OfferWallTest, PlatformListedTwiceCreditsItsPointsOnce)
{
    loadOnlineParams("{\"wallConfig\":" +
                     quoted(R"({"platforms":[{"platformName":"An","showProbability":50,"AppID":"k"},)"
                            R"({"platformName":"An","showProbability":50,"AppID":"k"}]})") +
                     "}");
    // Both entries name An with the same key; three sync rounds must give 50, not 100.
    nativeInitOfferWall();
    int start = coins();
    event("offerwall-points", {"50"});
    for (int check = 0; check < 3; ++check) {
        nativeSyncOfferWallPoints();
        runFor(0.1f);
    }
    EXPECT_EQ(coins(), start + 50);
    EXPECT_EQ(stored(), 0);
}

TEST_F(OfferWallTest, OverlappingChecksLoseNoPoints)
{
    writeFile(_dir + "/no-resources/HWdefaultConfig.txt", kGoodFile);
    nativeInitOfferWall();
    int start = coins();
    event("offerwall-points", {"35"});
    nativeSyncOfferWallPoints();
    runFor(1.0f / 60);  // the refresh answered; 35 are being consumed
    event("offerwall-points", {"100"});
    nativeSyncOfferWallPoints();  // must not start a second round over the first
    // Nor may a refresh the service raises on its own (a second consume of 35
    // would go through, its points stored as nothing).
    auto* adapter = static_cast<AnAdpter*>(HelloWorldManage::defaultManage()->platformsArr().at(0).get());
    // The refresh the service raises on its own, sent while the first round is still going.
    adapter->onPointsRefreshed();
    runFor(0.1f);
    nativeSyncOfferWallPoints();
    runFor(0.1f);
    nativeSyncOfferWallPoints();
    runFor(0.1f);
    nativeSyncOfferWallPoints();
    // 35 and 100 each arrive once: 135 in coins, store and service both empty.
    EXPECT_EQ(coins(), start + 135);
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(service()->balance(), 0);
}

TEST_F(OfferWallTest, FailedServiceCallsKeepThePointsAtTheService)
{
    writeFile(_dir + "/no-resources/HWdefaultConfig.txt", kGoodFile);
    nativeInitOfferWall();
    int start = coins();
    event("offerwall-points", {"12"});
    // A failed refresh, then a failed consume: each leaves the 12 at the service and nothing
    // stored.
    for (const char* what : {"refresh", "consume"}) {
        event("offerwall-fail", {what});
        nativeSyncOfferWallPoints();
        runFor(0.1f);
        EXPECT_EQ(stored(), 0) << what;
        EXPECT_EQ(service()->balance(), 12) << what;
    }
    // With no error armed, the first sync consumes the 12 into the store and the next credits
    // them.
    nativeSyncOfferWallPoints();
    runFor(0.1f);
    nativeSyncOfferWallPoints();
    EXPECT_EQ(coins(), start + 12);
}

// Points leave the wall's store only once their coins are on disk.
TEST_F(OfferWallTest, UnsavedCoinsSpendNoPoints)
{
    writeFile(_dir + "/no-resources/HWdefaultConfig.txt", kGoodFile);
    nativeInitOfferWall();
    // A file where the store's directory should be: no flush can succeed.
    writeFile(_dir + "/blocker", "x");
    cocos2d::UserDefault::setFilePath(_dir + "/blocker/sub/UserDefault.xml");
    PlatformDefaults::getInstance()->setInteger("HWSCORERECODE", 12);
    int start = coins();
    // The coins cannot be saved, so no credit is made and the 12 stay in the store; a second try
    // does the same.
    nativeSyncOfferWallPoints();
    EXPECT_EQ(stored(), 12);
    EXPECT_EQ(coins(), start) << "no credit that is not saved";
    nativeSyncOfferWallPoints();
    EXPECT_EQ(stored(), 12);
    EXPECT_EQ(coins(), start) << "nor a second one";

    std::filesystem::remove(_dir + "/blocker");
    EXPECT_EQ(nativeSyncOfferWallPoints(), 0);
    EXPECT_EQ(stored(), 0);
    // reset rereads the coins from disk, so start + 12 shows they were saved.
    cocos2d::UserDefault::reset();
    EXPECT_EQ(coins(), start + 12);
}

// The disk fills up right after the coins of a credit are saved, before the
// points are out of the wall's store. Whatever comes next (a restart, a check
// once there is room again, a check on a disk still full and then a restart),
// the points end up credited exactly once.
TEST_F(OfferWallTest, CreditCutShortByAFullDiskCountsOnce)
{
    const char* const continuations[] = {"restart", "check", "full check, restart"};
    for (const std::string next : continuations) {
        SCOPED_TRACE(next);
        // Each continuation starts from a fresh read of both stores and a new manager.
        cocos2d::UserDefault::reset();
        PlatformDefaults::getInstance()->reload();
        writeFile(_dir + "/no-resources/HWdefaultConfig.txt", kGoodFile);
        nativeInitOfferWall();
        PlatformUtil::getInstance();
        ASSERT_TRUE(PlatformDefaults::getInstance()->setInteger("HWSCORERECODE", 40));
        const int start = coins();
        // ENOSPC is armed once the coins are saved, so the next write, which takes the points out
        // of HWSCORERECODE, fails.
        cocos2d::UserDefault::setSaveObserver([](bool saved) {
            if (saved) cocos2d::testing::setWriteError(ENOSPC);
        });
        nativeSyncOfferWallPoints();
        cocos2d::UserDefault::setSaveObserver(nullptr);
        // On disk the coins already hold the 40 while the store still holds 40: the state each
        // continuation must resolve without crediting twice.
        ASSERT_EQ(cocos2d::UserDefault::readSaved()["LeftCoins_Number"], std::to_string(start + 40));
        ASSERT_EQ(PlatformDefaults::getInstance()->readSaved()["HWSCORERECODE"], "40") << "the points not out yet";

        auto restart = [] {
            cocos2d::UserDefault::reset();
            PlatformDefaults::getInstance()->reload();
        };
        if (next == "restart") {
            restart();
        } else if (next == "full check, restart") {
            nativeSyncOfferWallPoints();
            restart();
        }
        cocos2d::testing::setWriteError(0);
        // Two checks with room again, then a last restart, must leave start + 40 and an empty
        // store in every continuation.
        for (int check = 0; check < 2; ++check) {
            nativeSyncOfferWallPoints();
            runFor(0.1f);
        }
        restart();
        EXPECT_EQ(coins(), start + 40);
        EXPECT_EQ(stored(), 0);
        // Destroyed so the next continuation makes its own manager.
        HelloWorldManage::destroyInstance();
    }
}

TEST_F(OfferWallTest, StoreSaturatesInsteadOfWrapping)
{
    HelloWorldManage* m = makeManager();
    PlatformDefaults::getInstance()->setInteger("HWSCORERECODE", INT_MAX - 1);
    // INT_MAX - 1 plus 5 would overflow; the store stops at INT_MAX, and the reload shows that
    // value on disk.
    m->addScore(5);
    EXPECT_EQ(stored(), INT_MAX);
    PlatformDefaults::getInstance()->reload();
    EXPECT_EQ(stored(), INT_MAX);  // written through
}

}  // namespace
