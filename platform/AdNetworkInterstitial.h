#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

// What the second ad network's interstitial tells its delegate.
class AdNetworkInterstitialDelegate {
public:
    virtual ~AdNetworkInterstitialDelegate() = default;
    virtual void interstitialDidReceiveAd() = 0;
    virtual void interstitialDidFailToReceiveAd(const std::string& error) = 0;
    virtual void interstitialWillPresentScreen() = 0;
    virtual void interstitialDidDismissScreen() = 0;
    virtual void interstitialWillLeaveApplication() = 0;
};

// One interstitial of the second ad network, simulated. A load is ready
// 0.5 s after it starts unless the driver asked for failures; a failure is
// reported no sooner than 1 s after the load, so an owner that reloads at
// once on failure cannot spin.
class AdNetworkInterstitial : public std::enable_shared_from_this<AdNetworkInterstitial> {
public:
    static std::shared_ptr<AdNetworkInterstitial> create(const std::string& unitId);
    ~AdNetworkInterstitial();

    AdNetworkInterstitialDelegate* delegate = nullptr;  // not owned

    void loadRequest();
    bool isReady() const { return m_ready; }
    void presentFromRootViewController(void* viewController);
    // Dismisses the presented screen (the presenter takes it down).
    void dismiss();
    bool isPresented() const { return m_overlay != 0; }
    const std::string& unitId() const { return m_unitId; }

    // Stand-in controls.
    static std::shared_ptr<AdNetworkInterstitial> presented();
    static bool closePresented();        // the player closes it
    static bool leaveApplication();      // the player follows the ad out of the game
    static void failNextLoads(int count);
    static std::vector<std::string> loadedUnits();  // unit id of every load, in order
    static void reset();

private:
    AdNetworkInterstitial() = default;

    std::string m_unitId;
    bool m_ready = false;
    bool m_loading = false;
    int m_overlay = 0;
};
