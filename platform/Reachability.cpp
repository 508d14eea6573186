/*
 * Answers reachability questions at once, without blocking the caller. readFlags checks three
 * sources in order: scripted answers, then the network override and window mode from the control
 * layer, then a background TCP probe whose latest result is cached. The probe runs on a detached
 * thread. It shares a reference-counted block with the main side: the main side sets its stop flag
 * and reads its atomic answer, and the thread writes that answer. All module state lives in one
 * function-local static, so the Prober's destructor stops the probe when the process exits.
 */
#include "Reachability.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <memory>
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
        // Only the first start takes effect. A later call with another host or port is ignored
        // until stop() has run.
        if (m_shared) return;
        m_shared = std::make_shared<Shared>();
        m_shared->host = host;
        m_shared->port = port;
        std::shared_ptr<Shared> shared = m_shared;
        // The thread keeps its own share of the state: a name lookup can take
        // long, and the program must not wait for it when it quits.
        std::thread([shared] { run(shared); }).detach();
    }

    void stop()
    {
        if (!m_shared) return;
        {
            std::lock_guard<std::mutex> lock(m_shared->mutex);
            m_shared->stop = true;
        }
        m_shared->wake.notify_all();
        // Only the main side's reference is dropped here. The detached thread keeps the block
        // alive until it sees stop, which may be after a slow lookup or a 5-second wait has
        // finished.
        m_shared.reset();
    }

    // -1 until the first probe has answered.
    int answer() const { return m_shared ? m_shared->answer.load() : -1; }

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake;
        std::string host;
        int port = 80;
        bool stop = false;
        std::atomic<int> answer{-1};
    };

    // Each round copies host and port under the lock and probes without holding it, so stop() is
    // never blocked by the network. The thread then sleeps up to 5 seconds or until stop is
    // signalled.
    static void run(std::shared_ptr<Shared> s)
    {
        for (;;) {
            std::string host;
            int port;
            {
                std::lock_guard<std::mutex> lock(s->mutex);
                if (s->stop) return;
                host = s->host;
                port = s->port;
            }
            int up = probeOnce(host, port) ? 1 : 0;
            // exchange returns the old value, so a line is logged only when the answer changes.
            // The first probe always logs, because the old value is -1.
            if (s->answer.exchange(up) != up)
                cocos2d::log("network: %s", up ? "reachable" : "not reachable");
            std::unique_lock<std::mutex> lock(s->mutex);
            // The predicate guards against spurious wakeups. A stop that was signalled while the
            // probe ran is seen here at once, so the thread does not sleep the full 5 seconds.
            s->wake.wait_for(lock, std::chrono::seconds(5), [&s] { return s->stop; });
            if (s->stop) return;
        }
    }

    static bool probeOnce(const std::string& host, int port)
    {
        addrinfo hints;
        std::memset(&hints, 0, sizeof hints);
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* res = nullptr;
        std::string service = std::to_string(port);
        // A failed name lookup counts as unreachable. No sockets are opened in that case.
        if (getaddrinfo(host.c_str(), service.c_str(), &hints, &res) != 0 || !res) return false;
        bool ok = false;
        for (addrinfo* a = res; a && !ok; a = a->ai_next) {
            // The socket is non-blocking, so connect returns at once. Usually it reports
            // EINPROGRESS, and poll then bounds the wait at 2 seconds for each address.
            int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
            if (fd < 0) continue;
            int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
            if (rc == 0) {
                ok = true;
            } else if (errno == EINPROGRESS) {
                pollfd p{fd, POLLOUT, 0};
                // A poll timeout or error leaves ok false. The loop then tries the next address,
                // and stops at the first one that connects.
                if (::poll(&p, 1, 2000) == 1) {
                    int err = 0;
                    socklen_t len = sizeof err;
                    // Writability alone does not mean the connection worked. SO_ERROR holds its
                    // real result, and a refused connection also makes the socket writable.
                    ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
                }
            }
            ::close(fd);
        }
        freeaddrinfo(res);
        return ok;
    }

    std::shared_ptr<Shared> m_shared;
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

// Each call is counted, scripted or not. Example: with override -1 and no window, the answer is
// REACHABLE and the probe is never started.
bool Reachability::readFlags(const std::string& host, unsigned* flags)
{
    State& s = state();
    ++s.questions;
    unsigned out = 0;
    bool ok;
    if (!s.scripted.empty()) {
        int a = s.scripted.front();
        s.scripted.pop_front();
        // A scripted -1 gives false with flags 0. A scripted 6 gives true with flags 6, whether or
        // not the REACHABLE bit is set.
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
            // The probe is started lazily on the first real question. Later calls find it running,
            // so they only read the cached answer.
            s.prober.start(s.probeHost.empty() ? host : s.probeHost, s.probePort);
            int answer = s.prober.answer();
            // Before the first answer we say "down": the game offers the
            // services again as soon as the probe has seen the network.
            ok = answer == 1;
            out = ok ? static_cast<unsigned>(REACHABLE) : 0u;
        }
    }
    // flags may be null when only the boolean is wanted.
    if (flags) *flags = out;
    return ok;
}

// Replaces the whole queue, so an empty list clears any answers that are left.
void Reachability::scriptAnswers(const std::deque<int>& answers) { state().scripted = answers; }

int Reachability::questionCount() { return state().questions; }

void Reachability::setProbeTarget(const std::string& host, int port)
{
    state().probeHost = host;
    // A port outside 1..65535 falls back to 80. For example, 70000 or 0 both give 80.
    state().probePort = port > 0 && port < 65536 ? port : 80;
}

void Reachability::startProbe(const std::string& host)
{
    State& s = state();
    s.prober.start(s.probeHost.empty() ? host : s.probeHost, s.probePort);
}

void Reachability::stopProbe() { state().prober.stop(); }
