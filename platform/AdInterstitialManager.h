#pragma once

#include <string>

// What the aggregator's interstitial tells its delegate.
class AdInterstitialDelegate {
public:
    virtual ~AdInterstitialDelegate() = default;
    virtual void interstitialWillPresent() = 0;
    virtual void interstitialDidDismiss() = 0;
    // closedBySelf: it closed on its own, not by the player.
    virtual void interstitialDidClose(bool closedBySelf) = 0;
};

// The advertising aggregator's interstitial manager, simulated. Asked to
// show, it presents a full-screen advertisement at the next tick (telling its
// delegate first); the player closes it with its close button, or the
// driver with "native interstitial-close".
class AdInterstitialManager {
public:
    static AdInterstitialManager* getInstance();

    void createDefaultInterstitial();
    void setDefaultDelegate(AdInterstitialDelegate* delegate) { m_delegate = delegate; }
    void setAppKey(const std::string& key) { m_key = key; }
    void setRootViewController(void* vc) { m_rootViewController = vc; }

    // Shows the default interstitial (nothing without one, or while one shows).
    void show(bool animated);

    bool hasDefaultInterstitial() const { return m_created; }
    bool isShowing() const { return m_overlay != 0; }
    const std::string& appKey() const { return m_key; }
    int showCount() const { return m_shows; }

    // The player (or the driver) closes it; false when none is shown.
    bool close();
    void reset();

private:
    void keepDrawn(int generation, int shown);

    AdInterstitialDelegate* m_delegate = nullptr;
    std::string m_key;
    void* m_rootViewController = nullptr;
    bool m_created = false;
    bool m_pending = false;
    int m_overlay = 0;
    int m_shows = 0;
    int m_generation = 0;
};
