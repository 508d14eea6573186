#include "Reachability.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "StandInControl.h"
#include "base/ccLog.h"

namespace {

// Probes by opening a TCP connection with a short timeout, every few seconds,
// on its own thread; the main thread only reads the last answer.
class Prober {
public:
    ~Prober() { stop(); }

    void start(const std::string& host, int port)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_thread.joinable()) return;
        m_host = host;
        m_port = port;
        m_stop = false;
        m_thread = std::thread([this] { run(); });
    }

    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }

    // -1 until the first probe has answered.
    int answer() const { return m_answer.load(); }

private:
    void run()
    {
        for (;;) {
            std::string host;
            int port;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_stop) return;
                host = m_host;
                port = m_port;
            }
            int up = probeOnce(host, port) ? 1 : 0;
            if (m_answer.exchange(up) != up)
                cocos2d::log("network: %s", up ? "reachable" : "not reachable");
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait_for(lock, std::chrono::seconds(5), [this] { return m_stop; });
            if (m_stop) return;
        }
    }

    static bool probeOnce(const std::string& host, int port)
    {
        addrinfo hints;
        std::memset(&hints, 0, sizeof hints);
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* res = nullptr;
        std::string service = std::to_string(port);
        if (getaddrinfo(host.c_str(), service.c_str(), &hints, &res) != 0 || !res) return false;
        bool ok = false;
        for (addrinfo* a = res; a && !ok; a = a->ai_next) {
            int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
            if (fd < 0) continue;
            int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
            if (rc == 0) {
                ok = true;
            } else if (errno == EINPROGRESS) {
                pollfd p{fd, POLLOUT, 0};
                if (::poll(&p, 1, 2000) == 1) {
                    int err = 0;
                    socklen_t len = sizeof err;
                    ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
                }
            }
            ::close(fd);
        }
        freeaddrinfo(res);
        return ok;
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    std::string m_host;
    int m_port = 80;
    bool m_stop = false;
    std::atomic<int> m_answer{-1};
};

struct State {
    std::deque<int> scripted;
    int questions = 0;
    std::string probeHost;
    int probePort = 80;
    Prober prober;
};

State& state()
{
    static State s;
    return s;
}

}  // namespace

bool Reachability::readFlags(const std::string& host, unsigned* flags)
{
    State& s = state();
    ++s.questions;
    unsigned out = 0;
    bool ok;
    if (!s.scripted.empty()) {
        int a = s.scripted.front();
        s.scripted.pop_front();
        ok = a >= 0;
        out = ok ? static_cast<unsigned>(a) : 0;
    } else {
        int forced = standin::networkOverride();
        if (forced == 1 || (forced == -1 && !standin::isWindowed())) {
            ok = true;
            out = REACHABLE;
        } else if (forced == 0) {
            ok = false;
        } else {
            s.prober.start(s.probeHost.empty() ? host : s.probeHost, s.probePort);
            int answer = s.prober.answer();
            // Before the first answer we say "down": the game offers the
            // services again as soon as the probe has seen the network.
            ok = answer == 1;
            out = ok ? static_cast<unsigned>(REACHABLE) : 0u;
        }
    }
    if (flags) *flags = out;
    return ok;
}

void Reachability::scriptAnswers(const std::deque<int>& answers) { state().scripted = answers; }

int Reachability::questionCount() { return state().questions; }

void Reachability::setProbeTarget(const std::string& host, int port)
{
    state().probeHost = host;
    state().probePort = port > 0 && port < 65536 ? port : 80;
}

void Reachability::startProbe(const std::string& host)
{
    State& s = state();
    s.prober.start(s.probeHost.empty() ? host : s.probeHost, s.probePort);
}

void Reachability::stopProbe() { state().prober.stop(); }
