#pragma once

#include <string>

namespace cocos2d {

// Where an X display name (DISPLAY) points: the sockets Xlib connects to for
// it, in its order. A display on this machine (":N", "unix:N") is the local
// socket "X<N>" in the sockets folder (its abstract twin first), then TCP
// port 6000 + N on localhost; a display on a host ("host:N", "tcp/host:N")
// is that port on the host. Used to tell why a display could not be opened:
// Xlib itself says nothing when a connection fails.
class XDisplayAddress {
public:
    // False when `name` is no display name.
    bool parse(const std::string& name, const std::string& socketsFolder = "/tmp/.X11-unix");

    // The local socket's path (empty for a display on a host).
    std::string socketPath() const;
    // The host whose TCP port is tried (empty: none).
    const std::string& tcpHost() const { return _tcpHost; }
    int tcpPort() const { return 6000 + _number; }

    // Connects to each socket in turn as Xlib would and lets go at once,
    // sending nothing: true when one took the connection (something listens
    // there). Otherwise `why` names what was tried and what each connection
    // met ("/tmp/.X11-unix/X9": No such file or directory; localhost port
    // 6009: Connection refused). Blocks as long as a connect does.
    bool takesConnections(std::string* why) const;

private:
    bool _local = false;  // the local sockets are tried
    std::string _tcpHost;
    int _number = 0;
    std::string _socketsFolder;
};

}  // namespace cocos2d
