#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

// A local display: nothing listening names the socket and its error; a
// server listening there takes the connection.
TEST(XDisplayAddress, TellsWhetherAServerListens)
{
    char folder[] = "/tmp/zq-x-sockets-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    XDisplayAddress address;
    ASSERT_TRUE(address.parse("unix:7", folder));
    std::string why;
    EXPECT_FALSE(address.takesConnections(&why));
    EXPECT_EQ(why, "\"" + std::string(folder) + "/X7\": No such file or directory");

    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::strncpy(at.sun_path, address.socketPath().c_str(), sizeof at.sun_path - 1);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(::listen(server, 4), 0);
    EXPECT_TRUE(address.takesConnections(&why));
    ::close(server);
    // A socket left by a server that is gone refuses the connection.
    EXPECT_FALSE(address.takesConnections(&why));
    EXPECT_NE(why.find("Connection refused"), std::string::npos) << why;
    ::unlink(address.socketPath().c_str());
    ::rmdir(folder);
}
