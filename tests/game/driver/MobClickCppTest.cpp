/*
 * Tests the online-parameter kit, which loads parameters from a file path or an HTTP address set
 * as its source. It reports through a delegate callback on a later update tick, never inside the
 * request itself. Parsing keeps only text values and refuses anything but a well-formed JSON
 * object, and sources larger than kMaxParamsBytes fail. The kit's state is global, so each test
 * resets it, and the HTTP client is destroyed between tests. Its scheduled tick pauses itself
 * while no request is pending.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "../LoopbackHttpServer.h"
#include "MobClickCpp.h"
#include "MobClickCppDelegate.h"
#include "base/Director.h"
#include "base/Scheduler.h"
#include "network/HttpClient.h"

namespace {

// Records every callback in order, so a test can check that there was exactly one report and which
// user data came back with it.
struct Recorder : umeng::MobClickOnlineConfigUpdateDelegate {
    std::vector<bool> results;
    std::vector<void*> userData;
    void onOnlineConfigUpdated(bool succeeded, void* data) override {
        results.push_back(succeeded);
        userData.push_back(data);
    }
};

class MobClickCppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resets before each test as well as after, so kit state left by another test cannot leak
        // in.
        MobClickCpp::resetForTesting();
        char dir[] = "/tmp/zq-mobclick-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        _dir = dir;
    }
    void TearDown() override {
        // Destroying the HTTP client singleton means each test starts with a fresh client and
        // nothing queued from the previous one.
        cocos2d::network::HttpClient::destroyInstance();
        MobClickCpp::resetForTesting();
        // Only the single file that writeParams creates is removed; rmdir then succeeds on the
        // emptied directory.
        std::remove((_dir + "/params.json").c_str());
        rmdir(_dir.c_str());
    }
    std::string writeParams(const std::string& text) {
        const std::string path = _dir + "/params.json";
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before its path is returned.
        std::ofstream(path) << text;
        return path;
    }
    // Ticks the kit as the game's frames would, until it reports or time runs out.
    void tickUntilReported(Recorder& r, int maxFrames = 600) {
        // The HTTP client's responses are dispatched first, so that finished requests reach the
        // kit before its tick runs. The short sleep gives the loopback server time to answer, and
        // maxFrames bounds the wait when nothing ever arrives.
        for (int i = 0; i < maxFrames && r.results.empty(); ++i) {
            cocos2d::network::HttpClient::getInstance()->dispatchResponses();
            MobClickCpp::update(1.0f / 60);
            if (r.results.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    std::string _dir;
};

}  // namespace

// Values that are not strings are dropped as missing, each with one stderr line, while an empty
// string is kept as a value.
TEST(MobClickCppParse, KeepsTextsAndTakesEveryOtherValueAsMissing) {
    std::map<std::string, std::string> p;
    std::string error;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(MobClickCpp::parseOnlineParams(
        R"({"ReviewSwitch":["AppStore_1001_open"],"show_ad":5,"ratio":2.5,"on":true,"gone":null,)"
        R"("wallConfig":{"a":[1,"b"]},"empty":"","notice":"3|标题|正文|http://x/"})",
        &p, &error))
        << error;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(p, (std::map<std::string, std::string>{{"empty", ""}, {"notice", "3|标题|正文|http://x/"}}));
    for (const char* key : {"ReviewSwitch", "show_ad", "ratio", "on", "gone", "wallConfig"}) {
        const std::string line = std::string("online parameter \"") + key + "\" is not text; taken as missing\n";
        EXPECT_NE(log.find(line), std::string::npos) << key << " in " << log;
    }
    // Exactly six lines: one per non-text key, and nothing else logged.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 6) << log;
}

TEST(MobClickCppParse, RejectsAnythingButAnObject) {
    // Nesting of 1 << 20 brackets has to be rejected with an error, not parsed to its depth.
    const std::string deep = R"({"ReviewSwitch":"AppStore_1001_open","x":)" + std::string(1 << 20, '[');
    for (const std::string& text : {std::string(), std::string("not json"), std::string("[1,2]"),
                                    std::string("\"text\""), std::string("{\"a\":"), std::string("42"), deep}) {
        std::map<std::string, std::string> p{{"kept", "1"}};
        std::string error;
        EXPECT_FALSE(MobClickCpp::parseOnlineParams(text, &p, &error)) << text.substr(0, 40);
        EXPECT_FALSE(error.empty()) << text.substr(0, 40);
        // A failed parse leaves the map exactly as it was, including the pre-seeded "kept" entry.
        EXPECT_EQ(p.size(), 1u) << "a failed parse leaves the output alone: " << text.substr(0, 40);
    }
}

TEST_F(MobClickCppTest, FileParametersArriveThroughTheTickOnce) {
    MobClickCpp::setOnlineConfigSource(writeParams(R"({"ReviewSwitch":"AppStore_1001_open"})"));
    Recorder r;
    int tag = 0;
    MobClickCpp::updateOnlineConfig(&r, &tag);
    EXPECT_TRUE(r.results.empty()) << "never inside the request";
    // Until the tick delivers, the parameters are not visible either.
    EXPECT_EQ(MobClickCpp::getConfigParams("ReviewSwitch"), "");
    MobClickCpp::update(1.0f / 60);
    ASSERT_EQ(r.results, std::vector<bool>{true});
    EXPECT_EQ(r.userData[0], &tag);
    EXPECT_EQ(MobClickCpp::getConfigParams("ReviewSwitch"), "AppStore_1001_open");
    EXPECT_EQ(MobClickCpp::getConfigParams("missing"), "");
    // Later ticks do not repeat a report that has already been delivered.
    for (int i = 0; i < 10; ++i) MobClickCpp::update(1.0f / 60);
    EXPECT_EQ(r.results.size(), 1u);
}

TEST_F(MobClickCppTest, BadSourcesReportFailure) {
    // A truncated object, a missing file, and a valid file padded with 300 KiB of blanks. Each
    // must report false and load nothing.
    const std::vector<std::string> sources = {
        writeParams("{\"ReviewSwitch\": "),  // cut short
        _dir + "/does-not-exist.json",
        // Valid, but far larger than any parameters: never read whole.
        writeParams("{\"ReviewSwitch\": \"AppStore_1001_open\"" + std::string(300 << 10, ' ') + "}"),
    };
    for (const std::string& source : sources) {
        // Reset per case, because the source and the loaded parameters are global.
        MobClickCpp::resetForTesting();
        MobClickCpp::setOnlineConfigSource(source);
        Recorder r;
        MobClickCpp::updateOnlineConfig(&r, nullptr);
        MobClickCpp::update(1.0f / 60);
        EXPECT_EQ(r.results, std::vector<bool>{false}) << source;
        EXPECT_EQ(MobClickCpp::getConfigParams("ReviewSwitch"), "") << source;
    }
}

TEST_F(MobClickCppTest, WithoutASourceTheRequestNeverFinishes) {
    Recorder r;
    // Starting with an app key but setting no source leaves the request pending, so 600 ticks
    // bring no report. recordedCalls lists the calls made, in order, with their arguments.
    MobClickCpp::startWithAppkey("0123456789abcdef01234567");
    MobClickCpp::updateOnlineConfig(&r, nullptr);
    MobClickCpp::setLogEnabled(true);
    for (int i = 0; i < 600; ++i) MobClickCpp::update(1.0f / 60);
    EXPECT_TRUE(r.results.empty());
    EXPECT_EQ(MobClickCpp::recordedCalls(),
              (std::vector<std::string>{"startWithAppkey 0123456789abcdef01234567", "updateOnlineConfig",
                                        "setLogEnabled true"}));
}

TEST_F(MobClickCppTest, AddressesAreFetchedOverHttp) {
    LoopbackHttpServer server;
    server.respond("/params", 200, R"({"show_ad":"3"})");
    server.respond("/broken", 500, R"({"show_ad":"3"})");
    server.respond("/garbage", 200, "<html>");
    struct Case {
        std::string url;
        bool ok;
    };
    // Only a 200 reply that holds a JSON object succeeds. An error status, a non-JSON body, an
    // unregistered path, and a refused connection on port 1 all report false.
    const Case cases[] = {
        {server.baseUrl() + "/params", true},
        {server.baseUrl() + "/broken", false},
        {server.baseUrl() + "/garbage", false},
        {server.baseUrl() + "/missing", false},
        {"http://127.0.0.1:1/refused", false},
    };
    for (const Case& c : cases) {
        MobClickCpp::resetForTesting();
        MobClickCpp::setOnlineConfigSource(c.url);
        Recorder r;
        MobClickCpp::updateOnlineConfig(&r, nullptr);
        tickUntilReported(r);
        ASSERT_EQ(r.results.size(), 1u) << c.url;
        EXPECT_EQ(r.results[0], c.ok) << c.url;
        EXPECT_EQ(MobClickCpp::getConfigParams("show_ad"), c.ok ? "3" : "") << c.url;
    }
}

// A JSON object of exactly `size` bytes holding "show_ad" = "3".
std::string paramsOfSize(size_t size) {
    // The head is 22 bytes and the tail 2, so the padding is size - 24; a size of 100 gives 76
    // blanks. Sizes under 24 would underflow.
    const std::string head = R"({"show_ad":"3","pad":")";
    const std::string tail = R"("})";
    return head + std::string(size - head.size() - tail.size(), ' ') + tail;
}

TEST_F(MobClickCppTest, ParametersUpToTheBoundArriveOneByteMoreDoNot) {
    LoopbackHttpServer server;
    // The bound is inclusive: exactly kMaxParamsBytes arrives, one more byte fails, and this holds
    // for files and addresses alike.
    const size_t bound = MobClickCpp::kMaxParamsBytes;
    struct Case {
        const char* name;
        bool address;
        size_t size;
        bool ok;
    };
    const Case cases[] = {
        {"file at the bound", false, bound, true},
        {"file one byte over", false, bound + 1, false},
        {"address at the bound", true, bound, true},
        {"address one byte over", true, bound + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = paramsOfSize(c.size);
        ASSERT_EQ(body.size(), c.size);
        // The file is written in every case, but an address case replaces the source with the
        // server's URL.
        std::string source = writeParams(body);
        if (c.address) {
            server.respond("/params", 200, body);
            source = server.baseUrl() + "/params";
        }
        MobClickCpp::resetForTesting();
        MobClickCpp::setOnlineConfigSource(source);
        Recorder r;
        MobClickCpp::updateOnlineConfig(&r, nullptr);
        tickUntilReported(r);
        ASSERT_EQ(r.results.size(), 1u);
        EXPECT_EQ(r.results[0], c.ok);
        EXPECT_EQ(MobClickCpp::getConfigParams("show_ad"), c.ok ? "3" : "");
    }
}

// The game schedules the kit's tick every frame; with nothing under way it
// rests, so a still window can sleep, and a request wakes it in time to
// deliver at the same frame as before.
TEST_F(MobClickCppTest, TheTickRestsWhileNothingIsUnderWay) {
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    auto* tick = new umeng::MobClickCppDelegate();
    // An interval of 0 schedules the delegate's tick for every frame, the way the game runs it.
    scheduler->schedule(schedule_selector(umeng::MobClickCppDelegate::update), tick, 0, false);
    MobClickCpp::setOnlineConfigSource(writeParams(R"({"ReviewSwitch":"AppStore_1001_open"})"));
    Recorder r;
    MobClickCpp::updateOnlineConfig(&r);
    // The first scheduler update only starts the tick's clock, so delivery comes on the second.
    scheduler->update(1.0f / 60);  // starts the tick's clock
    EXPECT_FALSE(scheduler->isTargetPaused(tick));
    scheduler->update(1.0f / 60);
    ASSERT_EQ(r.results, std::vector<bool>{true});
    EXPECT_TRUE(scheduler->isTargetPaused(tick)) << "nothing left to do";

    // A new request resumes the paused target immediately, so the report still lands on the next
    // frame.
    MobClickCpp::updateOnlineConfig(&r);
    EXPECT_FALSE(scheduler->isTargetPaused(tick));
    scheduler->update(1.0f / 60);
    EXPECT_EQ(r.results.size(), 2u) << "delivered at the next frame, as a tick every frame would";
    // Unscheduled before it is deleted, so the scheduler is left with no dangling target.
    scheduler->unscheduleAllForTarget(tick);
    delete tick;
}
