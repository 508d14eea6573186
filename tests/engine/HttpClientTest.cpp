/*
 * Tests HttpClient against an in-process loopback HTTP server running on its own thread. They
 * check that each sent request gets exactly one response, in sending order, and only from
 * dispatchResponses on the calling thread. They also check that body size bounds hold, that
 * targets and requests stay alive until delivery, and that destroyInstance cuts pending work short
 * at once. Each test drives delivery the way frames would, by polling through dispatchUntil.
 * TearDown destroys the client singleton before the fixture's server member is destroyed, so every
 * test starts with a fresh client.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "network/HttpClient.h"

using cocos2d::network::HttpClient;
using cocos2d::network::HttpRequest;
using cocos2d::network::HttpResponse;
using Clock = std::chrono::steady_clock;

namespace {

// The length 11 keeps the embedded zero byte, so the tests also check that a body is not cut at a
// NUL.
const std::string kOkBody("hello\0world", 11);
const std::string kMissingBody = "no such page";

// A tiny HTTP server on 127.0.0.1 with one behaviour per path:
//   /ok       200 with kOkBody          /missing  404 with kMissingBody
//   /echo     200 with the request body /hang     reads the request, never answers
//   /garbage  bytes that are not HTTP   /next?... 200 whose body is a path on this server
//   /bytes/N  200 with N bytes          /until-close/N  the same without a length: the
//                                                       body ends when the server hangs up
class LoopbackServer {
public:
    // Binding port 0 lets the kernel choose a free port, which getsockname reads back. The thread
    // starts last, after _port is set, so url() is valid as soon as construction returns.
    LoopbackServer()
    {
        _listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        bind(_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(_listenFd, 16);
        socklen_t length = sizeof address;
        getsockname(_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { run(); });
    }
    // _stop is noticed within one 20 ms poll. The hanging sockets are closed only after join,
    // because until then the server thread may still add to _hanging.
    ~LoopbackServer()
    {
        _stop = true;
        _thread.join();
        for (int fd : _hanging) {
            close(fd);
        }
        close(_listenFd);
    }
    std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    int connections() const { return _connections; }

private:
    // Connections are handled one at a time, inline, so a slow exchange delays the next accept.
    // /hang returns as soon as its request is read, which keeps later requests flowing.
    void run()
    {
        while (!_stop) {
            pollfd ready{_listenFd, POLLIN, 0};
            if (poll(&ready, 1, 20) <= 0) {
                continue;
            }
            int fd = accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                ++_connections;
                handle(fd);
            }
        }
    }

    // Reads until the blank line ending the headers plus as many body bytes as Content-Length
    // declares. For example, headers ending at offset 40 with a declared length of 5 need 49
    // bytes. It returns false after 3 seconds, on a poll error, or when the peer closes early.
    static bool readRequest(int fd, std::string& path, std::string& body)
    {
        std::string data;
        char buffer[4096];
        size_t headerEnd;
        auto deadline = Clock::now() + std::chrono::seconds(3);
        // The short-circuit || means contentLength is only consulted once the header end has been
        // found.
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos || data.size() < headerEnd + 4 + contentLength(data)) {
            pollfd ready{fd, POLLIN, 0};
            if (Clock::now() > deadline || poll(&ready, 1, 50) < 0) {
                return false;
            }
            if (ready.revents == 0) {
                continue;
            }
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                return false;
            }
            data.append(buffer, static_cast<size_t>(n));
        }
        // The path is the second token of the request line: "GET /bytes/10 HTTP/1.1" gives
        // "/bytes/10".
        size_t start = data.find(' ') + 1;
        path = data.substr(start, data.find(' ', start) - start);
        body = data.substr(headerEnd + 4);
        return true;
    }

    // Matches the header only in this exact spelling, 16 characters including the space. A missing
    // header counts as 0, and stoul stops at the following "\r".
    static size_t contentLength(const std::string& head)
    {
        size_t at = head.find("Content-Length: ");
        return at == std::string::npos ? 0 : std::stoul(head.substr(at + 16));
    }

    // "Connection: close" tells the client the socket ends after this body.
    static void reply(int fd, int status, const char* reason, const std::string& body)
    {
        std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        writeAll(fd, text);
    }

    // Loops over partial sends. MSG_NOSIGNAL keeps a client that already hung up from raising
    // SIGPIPE and killing the test binary.
    static void writeAll(int fd, const std::string& text)
    {
        for (size_t done = 0; done < text.size();) {
            const ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
            if (n <= 0) {
                return;  // the client gave up, as it does past its bound
            }
            done += static_cast<size_t>(n);
        }
    }

    void handle(int fd)
    {
        std::string path;
        std::string body;
        if (!readRequest(fd, path, body)) {
            close(fd);
            return;
        }
        // The socket stays open and unanswered until the destructor, so the client must time out
        // or be cut off.
        if (path == "/hang") {
            _hanging.push_back(fd);
            return;
        }
        if (path == "/ok") {
            reply(fd, 200, "OK", kOkBody);
        } else if (path == "/echo") {
            reply(fd, 200, "OK", body);
        } else if (path.rfind("/bytes/", 0) == 0) {
            // substr(7) skips "/bytes/". The reply is N 'x' bytes with a declared length.
            reply(fd, 200, "OK", std::string(std::stoul(path.substr(7)), 'x'));
        } else if (path.rfind("/until-close/", 0) == 0) {
            // No Content-Length is sent here: the body ends only at the close below, so the client
            // must enforce its bound while streaming.
            writeAll(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" +
                             std::string(std::stoul(path.substr(13)), 'x'));
        } else if (path.rfind("/next?", 0) == 0) {
            // The body is the rest of the path, so "/next?/ok" answers "/ok".
            reply(fd, 200, "OK", path.substr(6));
        } else if (path == "/garbage") {
            // These bytes are not an HTTP status line. sizeof - 1 leaves out the terminating NUL.
            static const char garbage[] = "\x16\x03\x01 this is \xff\xfe not http\r\n\r\n";
            [[maybe_unused]] ssize_t written = write(fd, garbage, sizeof garbage - 1);
        } else {
            reply(fd, 404, "Not Found", kMissingBody);
        }
        close(fd);
    }

    int _listenFd = -1;
    int _port = 0;
    // Atomic because the test thread sets _stop and reads _connections while the server thread
    // reads and updates them.
    std::atomic<bool> _stop{false};
    std::atomic<int> _connections{0};
    std::vector<int> _hanging;
    std::thread _thread;
};

// A port nobody listens on: connecting to it is refused at once.
int closedPort()
{
    // Binds port 0 to learn a free port, then closes it. With nothing listening there, a
    // connection to it is refused.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Runs frames until `done` or the deadline, as the director would.
bool dispatchUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20))
{
    // Calls dispatchResponses every 5 ms, as a frame loop would. It returns false if `done` is
    // still false after the limit, 20 seconds by default.
    auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline) {
            return false;
        }
        HttpClient::getInstance()->dispatchResponses();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Records each callback through pointers to the test's locals. The destructor sets a flag so the
// test can see when the client dropped its last reference to the target.
class Listener : public cocos2d::Ref {
public:
    Listener(int* calls, long* code, bool* destroyed) : _calls(calls), _code(code), _destroyed(destroyed) {}
    ~Listener() override { *_destroyed = true; }
    void onResponse(HttpClient*, HttpResponse* response)
    {
        ++*_calls;
        *_code = response->getResponseCode();
    }

private:
    int* _calls;
    long* _code;
    bool* _destroyed;
};

// Flags its own destruction, showing when the client has let go of the request.
class TrackedRequest : public HttpRequest {
public:
    explicit TrackedRequest(bool* destroyed) : _destroyed(destroyed) {}
    ~TrackedRequest() override { *_destroyed = true; }

private:
    bool* _destroyed;
};

class HttpClientTest : public testing::Test {
protected:
    void TearDown() override { HttpClient::destroyInstance(); }
    LoopbackServer server;
};

// A copy of what a callback saw, including its thread and arrival time, for checks after
// dispatching.
struct Delivery {
    std::string tag;
    std::thread::id thread;
    bool succeed;
    long code;
    std::string data;
    std::string error;
    Clock::time_point at;
};

TEST_F(HttpClientTest, EveryRequestGetsOneResponseInOrderOnTheDispatchingThread)
{
    struct Case {
        const char* tag;
        std::string url;
        HttpRequest::Type type;
        std::string body;
        bool succeed;
        long code;
        std::string data;
    };
    // 4 bytes "post", one NUL, 5 bytes "data ", then 6 UTF-8 bytes for the two characters: 16 in
    // all.
    const std::string echoBody("post\0data 中文", 16);
    const std::vector<Case> cases = {
        {"ok", server.url("/ok"), HttpRequest::Type::GET, "", true, 200, kOkBody},
        {"missing", server.url("/missing"), HttpRequest::Type::GET, "", false, 404, kMissingBody},
        {"refused", "http://127.0.0.1:" + std::to_string(closedPort()) + "/ok", HttpRequest::Type::GET, "", false, 0,
         ""},
        {"hang", server.url("/hang"), HttpRequest::Type::GET, "", false, 0, ""},
        {"garbage", server.url("/garbage"), HttpRequest::Type::GET, "", false, 0, ""},
        {"echo", server.url("/echo"), HttpRequest::Type::POST, echoBody, true, 200, echoBody},
        {"not http", "file:///etc/passwd", HttpRequest::Type::GET, "", false, 0, ""},
    };

    HttpClient* client = HttpClient::getInstance();
    // One-second timeouts let the hang case fail well inside the five-second check at the end.
    client->setTimeoutForConnect(1);
    client->setTimeoutForRead(1);
    std::vector<Delivery> deliveries;
    Clock::time_point sent = Clock::now();
    for (const Case& c : cases) {
        auto* request = new HttpRequest();
        request->setUrl(c.url);
        request->setRequestType(c.type);
        request->setRequestData(c.body.data(), c.body.size());
        request->setTag(c.tag);
        request->setResponseCallback([&deliveries](HttpClient*, HttpResponse* response) {
            const std::vector<char>* data = response->getResponseData();
            deliveries.push_back({response->getHttpRequest()->getTag(), std::this_thread::get_id(),
                                  response->isSucceed(), response->getResponseCode(),
                                  std::string(data->begin(), data->end()), response->getErrorBuffer(), Clock::now()});
        });
        client->send(request);
        // Released right after send: delivery then relies on the client holding its own reference.
        request->release();
    }
    EXPECT_EQ(client->getPendingCount(), cases.size());

    // No dispatching during this wait, so any delivery made here would have come from a worker
    // thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(deliveries.empty()) << "responses come only from dispatchResponses";

    ASSERT_TRUE(dispatchUntil([&] { return deliveries.size() >= cases.size(); }));
    // Twenty extra frames after every response has arrived, so a duplicate delivery would be
    // caught.
    for (int frame = 0; frame < 20; ++frame) {
        client->dispatchResponses();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(deliveries.size(), cases.size()) << "exactly one response per request";
    EXPECT_EQ(client->getPendingCount(), 0u);

    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Delivery& d = deliveries[i];
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(d.tag, c.tag) << "in sending order";
        EXPECT_EQ(d.thread, std::this_thread::get_id());
        EXPECT_EQ(d.succeed, c.succeed) << d.error;
        EXPECT_EQ(d.code, c.code);
        EXPECT_EQ(d.data, c.data);
        // The error buffer is empty exactly when the request succeeded.
        EXPECT_EQ(d.error.empty(), c.succeed) << d.error;
    }
    // The hanging server is given up on after the configured second, not the default eight.
    EXPECT_LT(deliveries[3].at - sent, std::chrono::seconds(5));
}

TEST_F(HttpClientTest, BodiesUpToTheBoundArriveOneByteMoreFails)
{
    const size_t kSet = 4096;
    const size_t kDefault = HttpRequest::kDefaultMaxResponseSize;
    struct Case {
        const char* name;
        // setMaxResponseSize(0) leaves the bound at HttpRequest::kDefaultMaxResponseSize.
        size_t bound;  // 0: the client's own
        const char* path;
        size_t size;
        bool succeed;
    };
    // Each bound is tested with a declared length and with a body that ends at close, and each at
    // the bound and one byte past it.
    const std::vector<Case> cases = {
        {"set bound, declared length", kSet, "/bytes/", kSet, true},
        {"set bound, declared length, one more", kSet, "/bytes/", kSet + 1, false},
        {"set bound, until close", kSet, "/until-close/", kSet, true},
        {"set bound, until close, one more", kSet, "/until-close/", kSet + 1, false},
        {"own bound, declared length", 0, "/bytes/", kDefault, true},
        {"own bound, declared length, one more", 0, "/bytes/", kDefault + 1, false},
        {"own bound, until close", 0, "/until-close/", kDefault, true},
        {"own bound, until close, one more", 0, "/until-close/", kDefault + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool delivered = false;
        Delivery d{};
        auto* request = new HttpRequest();
        request->setUrl(server.url(c.path + std::to_string(c.size)));
        request->setRequestType(HttpRequest::Type::GET);
        request->setMaxResponseSize(c.bound);
        request->setResponseCallback([&](HttpClient*, HttpResponse* response) {
            const std::vector<char>* data = response->getResponseData();
            d.succeed = response->isSucceed();
            d.data.assign(data->begin(), data->end());
            d.error = response->getErrorBuffer();
            delivered = true;
        });
        HttpClient::getInstance()->send(request);
        request->release();
        ASSERT_TRUE(dispatchUntil([&] { return delivered; }));
        EXPECT_EQ(d.succeed, c.succeed) << d.error;
        EXPECT_EQ(d.data.size(), c.succeed ? c.size : 0u);
        if (!c.succeed) {
            // The error names the bound in effect, for example "larger than 4096" for the set
            // bound.
            EXPECT_NE(d.error.find("larger than " + std::to_string(c.bound ? c.bound : kDefault)), std::string::npos)
                << d.error;
        }
    }
}

TEST_F(HttpClientTest, TargetAndRequestStayAliveUntilDelivery)
{
    int calls = 0;
    long code = -1;
    bool listenerGone = false;
    bool requestGone = false;
    // Both objects are released right after send below. The flags stay false only because the
    // client holds its own references until delivery.
    auto* listener = new Listener(&calls, &code, &listenerGone);
    auto* request = new TrackedRequest(&requestGone);
    request->setUrl(server.url("/missing"));
    request->setRequestType(HttpRequest::Type::GET);
    request->setResponseCallback(listener, httpresponse_selector(Listener::onResponse));
    HttpClient::getInstance()->send(request);
    request->release();
    listener->release();
    EXPECT_FALSE(listenerGone);
    EXPECT_FALSE(requestGone);

    ASSERT_TRUE(dispatchUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(code, 404);
    EXPECT_TRUE(listenerGone) << "the target is let go once its response is delivered";
    EXPECT_TRUE(requestGone);
}

TEST_F(HttpClientTest, ACallbackMaySendTheNextRequest)
{
    // The first answer names the second address, as an address lookup does.
    std::vector<std::string> bodies;
    // The callback sends the next request from inside dispatchResponses. The lambda captures
    // onResponse by reference, which stays valid because dispatchUntil returns before onResponse
    // leaves scope.
    std::function<void(HttpClient*, HttpResponse*)> onResponse = [&](HttpClient* client, HttpResponse* response) {
        const std::vector<char>* data = response->getResponseData();
        bodies.emplace_back(data->begin(), data->end());
        if (bodies.size() == 1) {
            auto* next = new HttpRequest();
            next->setUrl(server.url(bodies.back()));
            next->setRequestType(HttpRequest::Type::GET);
            next->setResponseCallback(onResponse);
            client->send(next);
            next->release();
        }
    };
    auto* first = new HttpRequest();
    first->setUrl(server.url("/next?/ok"));
    first->setRequestType(HttpRequest::Type::GET);
    first->setResponseCallback(onResponse);
    HttpClient::getInstance()->send(first);
    first->release();

    ASSERT_TRUE(dispatchUntil([&] { return bodies.size() == 2; }));
    EXPECT_EQ(bodies[0], "/ok");
    EXPECT_EQ(bodies[1], kOkBody);
}

TEST_F(HttpClientTest, DestroyCutsPendingRequestsShortAndReleasesThem)
{
    HttpClient* client = HttpClient::getInstance();
    // With an eight-second read timeout, the hanging exchange would last far longer than the 500
    // ms limit unless destroyInstance cuts it short.
    client->setTimeoutForRead(8);
    int calls = 0;
    long code = -1;
    bool listenerGone = false;
    bool hangGone = false;
    bool queuedGone = false;
    auto* listener = new Listener(&calls, &code, &listenerGone);
    auto* hang = new TrackedRequest(&hangGone);
    hang->setUrl(server.url("/hang"));
    hang->setResponseCallback(listener, httpresponse_selector(Listener::onResponse));
    // The hanging request should still be occupying the worker, so this one is expected to still
    // be waiting when the client is destroyed.
    auto* queued = new TrackedRequest(&queuedGone);
    queued->setUrl(server.url("/ok"));
    queued->setResponseCallback([&calls](HttpClient*, HttpResponse*) { ++calls; });
    client->send(hang);
    client->send(queued);
    hang->release();
    queued->release();
    listener->release();

    // Let the worker get stuck in the hanging exchange.
    auto deadline = Clock::now() + std::chrono::seconds(5);
    // Waits until the server has accepted the hanging connection, so the destroy below meets a
    // request in flight.
    while (server.connections() == 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Past curl's early timers, into its long wait for the answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Clock::time_point start = Clock::now();
    HttpClient::destroyInstance();
    // At once (a program that quits waits for this), not when curl next looks up, up to a second later.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 500);
    // Requests cut short get no callback, and their targets and requests are released all the
    // same.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(hangGone);
    EXPECT_TRUE(queuedGone);
    EXPECT_TRUE(listenerGone);

    // A new client works as the first one did.
    bool delivered = false;
    // getInstance builds a new client after destroyInstance, and it must serve requests normally.
    auto* again = new HttpRequest();
    again->setUrl(server.url("/ok"));
    again->setResponseCallback([&delivered](HttpClient*, HttpResponse* response) {
        delivered = response->isSucceed();
    });
    HttpClient::getInstance()->send(again);
    again->release();
    EXPECT_TRUE(dispatchUntil([&] { return delivered; }));
}

}  // namespace
