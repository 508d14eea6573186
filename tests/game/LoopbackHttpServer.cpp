/*
 * Serves canned HTTP replies on a loopback port from one background thread. The constructor binds
 * a port chosen by the system and starts serve, which takes one connection at a time, reads up to
 * the end of the headers, looks the request target up in the table filled by respond, logs it, and
 * replies with Connection: close. _mutex guards the reply table and the request log that the test
 * thread and the server thread share. The destructor sets _stop and shuts the listening socket
 * down so a blocked accept returns and the thread can be joined.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

LoopbackHttpServer::LoopbackHttpServer()
{
    _listenFd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back below.
    address.sin_port = 0;
    bind(_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(_listenFd, 8);
    socklen_t length = sizeof address;
    getsockname(_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    // Started last, once the socket is listening and _port is known.
    _thread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    _stop = true;
    // Shutting the listening socket down makes a blocked accept fail, so serve rechecks _stop and
    // returns before join.
    shutdown(_listenFd, SHUT_RDWR);
    _thread.join();
    close(_listenFd);
}

void LoopbackHttpServer::respond(const std::string& target, int status, const std::string& body)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _responses[target] = {status, body};
}

std::string LoopbackHttpServer::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(_port);
}

std::vector<std::string> LoopbackHttpServer::requests()
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests;
}

void LoopbackHttpServer::serve()
{
    while (!_stop) {
        const int fd = accept(_listenFd, nullptr, nullptr);
        // A failed accept is retried unless _stop has been set, which is how shutdown ends the
        // loop.
        if (fd < 0) {
            continue;
        }
        std::string request;
        char buffer[1024];
        // Reads until the blank line ending the headers; any body is ignored, and a closed or
        // failing peer ends the read early.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                break;
            }
            request.append(buffer, static_cast<size_t>(n));
        }
        // "GET /path?query HTTP/1.1"
        const std::string::size_type start = request.find(' ');
        const std::string::size_type end = request.find(' ', start + 1);
        // For "GET /a?b HTTP/1.1" the target is "/a?b"; a request without two spaces logs an empty
        // target and gets the 404.
        const std::string target =
            start == std::string::npos || end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
        int status = 404;
        std::string body = "not found";
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // Every target is logged, matched or not, so tests can count all requests.
            _requests.push_back(target);
            auto it = _responses.find(target);
            if (it != _responses.end()) {
                status = it->second.first;
                body = it->second.second;
            }
        }
        const std::string reply = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " +
                                  std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        // MSG_NOSIGNAL turns a write to a client that already closed into an error instead of a
        // SIGPIPE that would end the test process.
        send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        close(fd);
    }
}
