/*
 * Reads an X display name into where its server listens, and tests whether something there takes a
 * connection. parse() splits off an optional "protocol/" prefix, the host, the display number and
 * an optional screen, then sets whether to try a local socket, a TCP host or both. socketPath()
 * and takesConnections() read that state, so parse() comes first. Each test connects and closes at
 * once, sending nothing to the server.
 */
#include "platform/XDisplayAddress.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "base/ccLog.h"

namespace cocos2d {

namespace {

bool allDigits(const std::string& text)
{
    // At most six digits, so the std::stoi below cannot overflow an int.
    return !text.empty() && text.size() <= 6 &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

// 0, or the errno of a connect to the local socket `path` (abstract: in the
// abstract namespace).
int connectLocal(const std::string& path, bool abstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name begins with a zero byte, which the zeroed address already holds.
    const size_t offset = abstract ? 1 : 0;
    if (path.size() + offset >= sizeof address.sun_path) {
        return ENAMETOOLONG;
    }
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    // The length counts the path's closing zero only for a file path; an abstract name is exactly
    // its bytes.
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return errno;
    }
    int error = 0;
    // Retried only when a signal interrupts it.
    while (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    ::close(fd);
    return error;
}

// Empty when `host`'s `port` took a connection, else what the attempt met.
std::string connectTcp(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int looked = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (looked != 0) {
        return gai_strerror(looked);
    }
    // Kept when the lookup yields no address; otherwise the text of the last failure.
    std::string met = "no address";
    for (const addrinfo* at = found; at; at = at->ai_next) {
        const int fd = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
        if (fd < 0) {
            met = std::strerror(errno);
            continue;
        }
        int result;
        while ((result = ::connect(fd, at->ai_addr, at->ai_addrlen)) != 0 && errno == EINTR) {
        }
        if (result != 0) {
            met = std::strerror(errno);
        }
        ::close(fd);
        // The first address that takes the connection ends the search.
        if (result == 0) {
            met.clear();
            break;
        }
    }
    ::freeaddrinfo(found);
    return met;
}

}  // namespace

bool XDisplayAddress::parse(const std::string& name, const std::string& socketsFolder)
{
    _socketsFolder = socketsFolder;
    std::string rest = name;
    std::string protocol;
    const size_t slash = rest.find('/');
    const size_t colon = rest.rfind(':');
    if (slash != std::string::npos && colon != std::string::npos && slash < colon) {
        protocol = rest.substr(0, slash);
        rest.erase(0, slash + 1);
    }
    // The number follows the last colon, since an IPv6 host such as "[::1]" holds colons of its
    // own.
    const size_t at = rest.rfind(':');
    if (at == std::string::npos) {
        return false;
    }
    std::string host = rest.substr(0, at);
    std::string number = rest.substr(at + 1);
    const size_t dot = number.find('.');
    // A screen, as in ":1.0", must be digits and is dropped: only the display number is kept.
    if (dot != std::string::npos) {
        if (!allDigits(number.substr(dot + 1))) {
            return false;
        }
        number.erase(dot);
    }
    if (!allDigits(number)) {
        return false;
    }
    // Example: "[::1]:3.0" gives host "::1" and number 3.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    _number = std::stoi(number);
    if (protocol.empty()) {
        // ":N" is this machine, by its local socket or else by TCP.
        _local = host.empty() || host == "unix";
        // ":0" tries the local socket, then TCP to localhost; "unix:0" tries only the socket; any
        // other host tries only TCP.
        _tcpHost = host.empty() ? "localhost" : host == "unix" ? "" : host;
    } else if (protocol == "unix") {
        _local = true;
        _tcpHost.clear();
    } else if (protocol == "tcp" || protocol == "inet" || protocol == "inet6") {
        _local = false;
        _tcpHost = host.empty() ? "localhost" : host;
    } else {
        return false;
    }
    return !host.empty() || _local || !_tcpHost.empty();
}

std::string XDisplayAddress::socketPath() const
{
    // Example: folder "F" and number 3 give "F/X3"; the path is empty for a display reached only
    // by TCP.
    return _local ? _socketsFolder + "/X" + std::to_string(_number) : "";
}

bool XDisplayAddress::takesConnections(std::string* why) const
{
    std::string met;
    if (_local) {
        const std::string path = socketPath();
        // The abstract name is tried first, then the file; only the file's error is reported.
        if (connectLocal(path, true) == 0) {
            return true;
        }
        const int error = connectLocal(path, false);
        if (error == 0) {
            return true;
        }
        met = "\"" + escapeForLog(path) + "\": " + std::strerror(error);
    }
    // A local ":N" display falls back to TCP on localhost when neither socket answers, and both
    // failures are reported, joined by "; ".
    if (!_tcpHost.empty()) {
        const std::string tcp = connectTcp(_tcpHost, tcpPort());
        if (tcp.empty()) {
            return true;
        }
        met += (met.empty() ? "" : "; ") + escapeForLog(_tcpHost) + " port " + std::to_string(tcpPort()) + ": " + tcp;
    }
    if (why) {
        *why = met;
    }
    return false;
}

}  // namespace cocos2d
