/*
 * Checks IpAndAreaTools' country lookup against a loopback HTTP server. The tool first fetches the
 * caller's address from the echo path, then asks the area path about that address, and reports a
 * bool to a callback on a probe node. Each fixture points both endpoints at a fresh server and
 * builds a new tool and a retained probe, and awaitAnswer steps engine frames until the reply has
 * been handled. The cases fix which replies count, what is stored under key_dontRequestAngle and
 * key_isInChina, how many requests go out, and that a stored decision answers at once without the
 * network.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "GameTestSupport.h"
#include "IpAndAreaTools.h"
#include "LoopbackHttpServer.h"
#include "testing/EngineTesting.h"

USING_NS_CC;

namespace {

const char* const kEcho = "/server/myip.jsp";
// Ends in "ip=" so the looked-up address is appended directly; the server matches the full target,
// query included.
const std::string kArea = "/service/getIpInfo.php?ip=";

// Receives the lookup's answers.
class AnswerProbe : public Node {
public:
    CREATE_FUNC(AnswerProbe);
    void onChecked(Node*, void* data)
    {
        // The callback data is a pointer to the answer bool, and its value is copied here at once.
        answers.push_back(*static_cast<bool*>(data));
    }
    std::vector<bool> answers;
};

class IpAndAreaToolsTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        server = std::make_unique<LoopbackHttpServer>();
        IpAndAreaTools::setEndpoints(server->baseUrl() + kEcho, server->baseUrl() + kArea);
        probe = AnswerProbe::create();
        // create returns an autoreleased node, so it is retained to survive frame stepping and
        // released in TearDown.
        probe->retain();
        // A new Ref starts with one reference, which the release in TearDown balances.
        tools = new IpAndAreaTools();
    }
    void TearDown() override
    {
        tools->release();
        probe->release();
        server.reset();
        GameTest::TearDown();
    }

    void check() { tools->checkIsInChina(probe, callfuncND_selector(AnswerProbe::onChecked)); }
    // Runs frames until the answer came (or a generous real-time limit passed).
    void awaitAnswer()
    {
        // The replies come from the server's thread, so the wait is bounded in real time rather
        // than in frames.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (probe->answers.empty() && std::chrono::steady_clock::now() < deadline) {
            cocos2d::testing::stepFrames(1);
            // The short sleep gives the server thread and the HTTP client time between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Anything more would arrive now: one answer per check.
        cocos2d::testing::stepFrames(3);
    }
    // Tells whether the key exists at all, whereas storedBool cannot tell an absent key from one
    // stored as false.
    bool stored(const char* key) { return UserDefault::getInstance()->hasKey(key); }
    bool storedBool(const char* key) { return UserDefault::getInstance()->getBoolForKey(key, false); }

    std::unique_ptr<LoopbackHttpServer> server;
    AnswerProbe* probe = nullptr;
    IpAndAreaTools* tools = nullptr;
};

// decisionStored is the expected key_dontRequestAngle value; requests is 1 when the echo reply is
// rejected and no area query follows.
struct LookupCase {
    const char* name;
    int echoStatus;
    const char* echoBody;
    int areaStatus;
    const char* areaBody;
    bool answer;
    bool decisionStored;
    int requests;
};

TEST_F(IpAndAreaToolsTest, AnswersAndStoresOnlyTrustworthyReplies)
{
    // Anyone on the plain-http path can send this; it must not take the game down.
    const std::string deep = R"({"code":0,"data":{"country_id":"CN","x":)" + std::string(1 << 20, '[');
    // A decision is stored only where code is the number 0 and data is a non-empty object within
    // the depth limit: the nested pair brackets that limit, with two array levels under x passing
    // and three failing. deep is a megabyte of '[' after a valid prefix, and its c_str stays valid
    // because deep outlives the loop.
    const LookupCase cases[] = {
        {"mainland", 200, "1.2.3.4\n", 200,
         R"({"code":0,"data":{"country":"中国","country_id":"CN","city":"杭州市","isp":"x"}})", true, true, 2},
        {"hong kong", 200, "1.2.3.4", 200,
         R"({"code":0,"data":{"country":"中国","city":"香港","country_id":"CN","isp":"x"}})", false, true, 2},
        {"id last member", 200, "1.2.3.4", 200, R"({"code":0,"data":{"country":"x","country_id":"TW"}})", false,
         true, 2},
        {"non-string member", 200, "1.2.3.4", 200,
         R"({"code":0,"data":{"country_id":7,"city":null,"country":"中国"}})", true, true, 2},
        {"code 1", 200, "1.2.3.4", 200, R"({"code":1,"data":{"country_id":"CN"}})", false, false, 2},
        {"code as text", 200, "1.2.3.4", 200, R"({"code":"0","data":{"country_id":"CN"}})", false, false, 2},
        {"not an object", 200, "1.2.3.4", 200, R"([0,{"country_id":"CN"}])", false, false, 2},
        {"empty data", 200, "1.2.3.4", 200, R"({"code":0,"data":{}})", false, false, 2},
        {"garbage", 200, "1.2.3.4", 200, "<html>oops", false, false, 2},
        {"nested within bounds", 200, "1.2.3.4", 200, R"({"code":0,"data":{"country_id":"CN","x":[["y"]]}})",
         true, true, 2},
        {"nested too deep", 200, "1.2.3.4", 200, R"({"code":0,"data":{"country_id":"CN","x":[[["y"]]]}})", false,
         false, 2},
        {"endless nesting", 200, "1.2.3.4", 200, deep.c_str(), false, false, 2},
        {"region 500", 200, "1.2.3.4", 500, "", false, false, 2},
        {"echo 500", 500, "1.2.3.4", 200, "", false, false, 1},
        {"echo not an address", 200, "<html>1.2.3.4</html>", 200, "", false, false, 1},
        {"echo with query tricks", 200, "1.2.3.4&ip=5.6.7.8", 200, "", false, false, 1},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // TearDown then SetUp gives each case a fresh server, tool, store and probe.
        TearDown();
        SetUp();
        server->respond(kEcho, c.echoStatus, c.echoBody);
        server->respond(kArea + "1.2.3.4", c.areaStatus, c.areaBody);
        check();
        EXPECT_TRUE(probe->answers.empty());  // never inside the call without a stored decision
        awaitAnswer();
        ASSERT_EQ(probe->answers.size(), 1u);
        EXPECT_EQ(probe->answers[0], c.answer);
        EXPECT_EQ(storedBool("key_dontRequestAngle"), c.decisionStored);
        EXPECT_EQ(storedBool("key_isInChina"), c.answer);
        // On a false answer the key must be absent, not merely stored as false.
        if (!c.answer) {
            EXPECT_FALSE(stored("key_isInChina"));
        }
        // A count of 1 shows the tool stopped after a rejected echo reply and never queried the
        // area path.
        EXPECT_EQ(server->requests().size(), static_cast<size_t>(c.requests));
    }
}

TEST_F(IpAndAreaToolsTest, IPv6AddressIsEncodedIntoTheQuery)
{
    // Blanks and a CRLF surround the address; the area reply matches only the trimmed address with
    // each colon percent-encoded as %3A.
    server->respond(kEcho, 200, "  2001:db8::1 \r\n");
    server->respond(kArea + "2001%3Adb8%3A%3A1", 200, R"({"code":0,"data":{"country_id":"CN","x":"y"}})");
    check();
    awaitAnswer();
    ASSERT_EQ(probe->answers.size(), 1u);
    EXPECT_TRUE(probe->answers[0]);
}

TEST_F(IpAndAreaToolsTest, RefusedConnectionAnswersFalseOnce)
{
    // A port nobody listens on: bind, read the port, close.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding to port 0 makes the system pick a free loopback port, and closing it right after
    // leaves a port that refuses connections.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    const std::string dead = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    IpAndAreaTools::setEndpoints(dead + kEcho, dead + kArea);

    check();
    awaitAnswer();
    ASSERT_EQ(probe->answers.size(), 1u);
    EXPECT_FALSE(probe->answers[0]);
    // A refused connection stores no decision, so a later launch asks the network again.
    EXPECT_FALSE(stored("key_dontRequestAngle"));
}

TEST_F(IpAndAreaToolsTest, LaterLaunchesAnswerFromTheStoreWithoutARequest)
{
    server->respond(kEcho, 200, "1.2.3.4");
    server->respond(kArea + "1.2.3.4", 200, R"({"code":0,"data":{"country":"中国","country_id":"CN"}})");
    check();
    awaitAnswer();
    ASSERT_EQ(probe->answers, std::vector<bool>{true});

    // Next launch: answered inside the call, no request sent.
    UserDefault::reset();
    probe->answers.clear();
    check();
    // The stored decision is answered synchronously inside check, and the frames below add no
    // second answer.
    EXPECT_EQ(probe->answers, std::vector<bool>{true});
    cocos2d::testing::stepFrames(5);
    EXPECT_EQ(probe->answers.size(), 1u);
    // Still the two requests from the first lookup.
    EXPECT_EQ(server->requests().size(), 2u);
}

TEST_F(IpAndAreaToolsTest, StoredOutsideDecisionAnswersFalse)
{
    // With only key_dontRequestAngle set and no key_isInChina, the answer is false and no request
    // is sent.
    UserDefault::getInstance()->setBoolForKey("key_dontRequestAngle", true);
    check();
    EXPECT_EQ(probe->answers, std::vector<bool>{false});
    EXPECT_TRUE(server->requests().empty());
}

}  // namespace
