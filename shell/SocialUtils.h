#pragma once

#include <memory>
#include <string>

#include "AdNetworkInterstitial.h"

// Small device and network helpers of the native side, one object per
// process (never destroyed).
class SocialUtils : public AdNetworkInterstitialDelegate {
public:
    static SocialUtils* shareInstance();

    // Whether the network can be used now. The answer is immediate.
    bool isNetworkAvaliable();
    // Called after a failed network test; shows nothing.
    void callNoNetWorkAlertView();

    // The window/view controller to present over. The desktop has one game
    // window, so this names it; kept for the native services' calls.
    void* getCurrentRootViewController();

    // The store's web page of a product.
    std::string convertAppleID(const std::string& storeId);

    bool didLanguageIsCN();

    // Device identifiers are never read from the machine: the hardware
    // address is reported as unavailable, the advertising and vendor ids are
    // empty.
    std::string macString();
    std::string idfaString();
    std::string idfvString();

    // The second ad network's interstitial: loads alternate between its two
    // units (B first, then A, B, ...); every dismissal, failure or not-ready
    // show replaces it with a fresh load.
    static const char* const kAdUnitA;
    static const char* const kAdUnitB;
    std::shared_ptr<AdNetworkInterstitial> interstitial;
    void ad();
    std::string changKey();
    void cleanAd();
    void show();
    void interstitialDidReceiveAd() override;
    void interstitialDidFailToReceiveAd(const std::string& error) override;
    void interstitialWillPresentScreen() override;
    void interstitialDidDismissScreen() override;
    void interstitialWillLeaveApplication() override;
    // Back to the state at creation (tests).
    void resetAds();

    // Host whose reachability stands for "the network".
    static const char* const kProbeHost;
    static const char* const kStoreWebHost;

private:
    SocialUtils() = default;
    SocialUtils(const SocialUtils&) = delete;
    SocialUtils& operator=(const SocialUtils&) = delete;

    int m_adIndex = 0;  // which of the second ad network's units loads next
};
