#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "network/HttpRequest.h"
#include "network/HttpResponse.h"

namespace cocos2d {
namespace network {

// Runs HTTP requests one after another on a worker thread (libcurl) and hands
// each response to its callback on the main thread, in the order the requests
// were sent, from dispatchResponses(), which the director calls once a frame.
//
// Every request sent gets exactly one response, whether it succeeded or not,
// unless the client is destroyed first. The worker never touches reference
// counts; all retains and releases happen on the main thread.
class HttpClient {
public:
    static HttpClient* getInstance();
    // Stops the worker (a transfer under way is cut short), releases the
    // requests not yet delivered without calling their callbacks. Not to be
    // called from a response callback.
    static void destroyInstance();

    // Keeps the request until its response has been delivered, so the caller
    // may release it right away.
    void send(HttpRequest* request);

    // Delivers every response that has arrived since the last call. Main
    // thread only.
    void dispatchResponses();

    // Seconds; they apply to requests sent afterwards.
    void setTimeoutForConnect(int seconds) { _timeoutForConnect = seconds; }
    int getTimeoutForConnect() const { return _timeoutForConnect; }
    // Limit on the whole exchange, connection included.
    void setTimeoutForRead(int seconds) { _timeoutForRead = seconds; }
    int getTimeoutForRead() const { return _timeoutForRead; }

    // Requests sent whose responses have not been delivered yet.
    size_t getPendingCount() const { return _inFlight.size(); }

    // Waits in real time, at most `seconds`, until every request sent has
    // its response ready for the next dispatchResponses(). True when none is
    // left in flight. Main thread only (a driver that must not let game
    // time pass while the network is still answering).
    bool waitForResponses(double seconds);

    struct Job;

private:
    HttpClient();
    ~HttpClient();

    void workerLoop();

    int _timeoutForConnect = 3;
    int _timeoutForRead = 8;

    // Main thread only: each request's response object, in sending order.
    std::deque<std::pair<std::shared_ptr<Job>, HttpResponse*>> _inFlight;

    // Shared with the worker, under _mutex.
    std::mutex _mutex;
    std::condition_variable _wakeUp;
    // Signalled by the worker each time a response is ready.
    std::condition_variable _answered;
    std::deque<std::shared_ptr<Job>> _waiting;
    std::vector<std::shared_ptr<Job>> _finished;
    std::atomic<bool> _quit{false};
    // The worker's curl multi handle while a transfer runs, to wake it.
    void* _transfer = nullptr;
    std::thread _worker;
};

}  // namespace network
}  // namespace cocos2d
