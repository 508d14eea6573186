#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A tiny HTTP server on 127.0.0.1 for tests: answers each path (query
// included) with the status and body it was given, 404 otherwise, and
// records every request target.
class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();

    void respond(const std::string& target, int status, const std::string& body);
    std::string baseUrl() const;
    std::vector<std::string> requests();

private:
    void serve();

    int _listenFd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::mutex _mutex;
    std::map<std::string, std::pair<int, std::string>> _responses;
    std::vector<std::string> _requests;
    std::thread _thread;
};
