#pragma once

#include <functional>
#include <string>
#include <vector>

// The offer-wall service: the player earns points on its wall; the game asks
// for the balance (event 4 when it arrives) and consumes points (event 8 when
// done). Completions come later on the main thread.
class OfferWallService {
public:
    enum Event { POINTS_REFRESHED = 4, POINTS_CONSUMED = 8 };
    using Callback = std::function<void()>;

    static OfferWallService* getInstance();

    void registerCallback(int eventCode, void* target, Callback callback);
    // mask: the event codes or-ed together (12 drops both).
    void unregisterCallbacks(void* target, int mask);

    void openWall(const std::string& appKey);
    void refreshPoints();
    void consumePoints(int points);
    bool lastOperationFailed() const { return m_lastFailed; }
    int currentPoints() const { return m_currentPoints; }

    // Stand-in controls.
    void earn(int points);                   // the player finishes an offer
    void failNext(const std::string& what);  // "refresh" or "consume"
    void closeWall();
    int balance() const { return m_balance; }
    bool isWallOpen() const { return m_overlay != 0; }
    const std::vector<std::string>& openedKeys() const { return m_openedKeys; }
    int callbackCount(int eventCode) const;
    void reset();

private:
    struct Registration {
        int code;
        void* target;
        Callback callback;
    };
    void raise(int eventCode);
    float latency() const;

    std::vector<Registration> m_callbacks;
    std::vector<std::string> m_openedKeys;
    int m_balance = 0;
    int m_currentPoints = 0;
    bool m_lastFailed = false;
    bool m_failRefresh = false;
    bool m_failConsume = false;
    int m_overlay = 0;
};
