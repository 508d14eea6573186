#pragma once

#include <deque>
#include <string>

// The platform's reachability flags for a host. The answer is always
// immediate: in a window a background probe keeps a cached answer fresh, so
// the frame never waits on a slow network; headless the network is simulated
// (up unless the driver says otherwise).
class Reachability {
public:
    enum Flags : unsigned {
        TRANSIENT_CONNECTION = 1,
        REACHABLE = 2,
        CONNECTION_REQUIRED = 4,
    };

    // False when the flags cannot be read (treated as no network).
    static bool readFlags(const std::string& host, unsigned* flags);

    // Answers for the next questions, in order, before anything else is
    // consulted: a value >= 0 is the flags, -1 a failed read.
    static void scriptAnswers(const std::deque<int>& answers);

    // How many times the flags were read (a test counts the questions).
    static int questionCount();

    // Where the real probe connects (default: the host asked about, port 80).
    static void setProbeTarget(const std::string& host, int port);

    // Starts the background probe now, so that its first answer is ready by
    // the time the game first asks (window mode does this at start).
    static void startProbe(const std::string& host);

    // Stops the background probe (process exit, tests).
    static void stopProbe();
};
