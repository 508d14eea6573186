#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/XDisplayAddress.h"

using cocos2d::XDisplayAddress;

TEST(XDisplayAddress, TheSocketsOfADisplayName)
{
    struct Case {
        const char* name;
        const char* socket;  // the local socket tried, "" for none
        const char* tcpHost;  // the host whose port is tried, "" for none
        int port;
    } cases[] = {
        {":0", "/s/X0", "localhost", 6000},
        {":12.1", "/s/X12", "localhost", 6012},
        {"unix:3", "/s/X3", "", 6003},
        {"unix/:4", "/s/X4", "", 6004},
        {"remote:2", "", "remote", 6002},
        {"tcp/:5", "", "localhost", 6005},
        {"[::1]:1", "", "::1", 6001},
    };
    for (const Case& c : cases) {
        XDisplayAddress address;
        ASSERT_TRUE(address.parse(c.name, "/s")) << c.name;
        EXPECT_EQ(address.socketPath(), c.socket) << c.name;
        EXPECT_EQ(address.tcpHost(), c.tcpHost) << c.name;
        EXPECT_EQ(address.tcpPort(), c.port) << c.name;
    }
    for (const char* bad : {"", "bogus", ":", ":x", ":1.x", "ftp/host:0", ":99999999"}) {
        EXPECT_FALSE(XDisplayAddress().parse(bad)) << bad;
    }
}

namespace {

// A server listening where a display name points: a local socket in
// `folder`, or a TCP port on the loopback address (a display on a host, as
// ssh's forwarding gives). The display's name, or "" when it cannot listen.
std::string listenFor(bool tcp, const char* folder, int* server)
{
    if (!tcp) {
        *server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un at{};
        at.sun_family = AF_UNIX;
        std::snprintf(at.sun_path, sizeof at.sun_path, "%s/X7", folder);
        if (::bind(*server, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || ::listen(*server, 4) != 0) {
            return "";
        }
        return "unix:7";
    }
    // A port the system picks, named by its display number.
    *server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    if (::bind(*server, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || ::listen(*server, 4) != 0 ||
        ::getsockname(*server, reinterpret_cast<sockaddr*>(&at), &length) != 0 || ntohs(at.sin_port) <= 6000) {
        return "";
    }
    return "127.0.0.1:" + std::to_string(ntohs(at.sin_port) - 6000);
}

}  // namespace

// Nothing listening names the socket and its error; a server listening there
// takes the connection, on a local socket as on a host's TCP port; once it
// is gone, the connection is refused.
TEST(XDisplayAddress, TellsWhetherAServerListens)
{
    for (const bool tcp : {false, true}) {
        SCOPED_TRACE(tcp ? "TCP" : "local socket");
        char folder[] = "/tmp/zq-x-sockets-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        std::string why;
        if (!tcp) {
            XDisplayAddress nothing;
            ASSERT_TRUE(nothing.parse("unix:7", folder));
            EXPECT_FALSE(nothing.takesConnections(&why));
            EXPECT_EQ(why, "\"" + std::string(folder) + "/X7\": No such file or directory");
        }
        int server = -1;
        const std::string name = listenFor(tcp, folder, &server);
        ASSERT_NE(name, "") << std::strerror(errno);
        XDisplayAddress address;
        ASSERT_TRUE(address.parse(name, folder)) << name;
        EXPECT_TRUE(address.takesConnections(&why)) << name << ": " << why;
        ::close(server);
        // A socket left by a server that is gone refuses the connection.
        EXPECT_FALSE(address.takesConnections(&why)) << name;
        EXPECT_NE(why.find("Connection refused"), std::string::npos) << why;
        ::unlink((std::string(folder) + "/X7").c_str());
        ::rmdir(folder);
    }
}
