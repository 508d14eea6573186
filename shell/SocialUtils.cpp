#include "SocialUtils.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "Bridge.h"
#include "Reachability.h"
#include "base/ccLog.h"
#include "zuzided.h"

const char* const SocialUtils::kProbeHost = "www.qq.com";
const char* const SocialUtils::kStoreWebHost = "store.zivara.games.example";
const char* const SocialUtils::kAdUnitA = "adnet-app-pub-4829105736192048/1029384756";
const char* const SocialUtils::kAdUnitB = "adnet-app-pub-4829105736192048/5647382910";

namespace {
int g_rootViewController = 0;  // the desktop's single game view
}

SocialUtils* SocialUtils::shareInstance()
{
    static SocialUtils* instance = new SocialUtils();
    return instance;
}

bool SocialUtils::isNetworkAvaliable()
{
    unsigned flags = 0;
    if (!Reachability::readFlags(kProbeHost, &flags)) return false;
    // Reachable without first having to set up a connection, or a transient
    // connection that is already there.
    return (flags & 6u) == 2u || (flags & 1u) != 0;
}

void SocialUtils::callNoNetWorkAlertView() {}

void* SocialUtils::getCurrentRootViewController() { return &g_rootViewController; }

std::string SocialUtils::convertAppleID(const std::string& storeId)
{
    return std::string("http://") + kStoreWebHost + "/cn/app/id" + storeId;
}

bool SocialUtils::didLanguageIsCN()
{
    const char* lang = std::getenv("LANG");
    std::string l = lang ? lang : "";
    for (auto& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // zh_CN is "zh-Hans" on the phone, zh_TW / zh_HK are "zh-Hant".
    return l.compare(0, 2, "zh") == 0;
}

std::string SocialUtils::macString()
{
    std::printf("Error: if_nametoindex error\n");
    return "";
}

std::string SocialUtils::idfaString() { return ""; }

// The desktop offers no identifier for the vendor, and none is made up: the
// native settings keep only the game's own values.
std::string SocialUtils::idfvString() { return ""; }

// --- the second ad network's interstitial ---

std::string SocialUtils::changKey()
{
    if (m_adIndex == 0) {
        m_adIndex = 1;
        return kAdUnitB;
    }
    m_adIndex = 0;
    return kAdUnitA;
}

void SocialUtils::ad()
{
    if (!isNetworkAvaliable()) return;
    std::shared_ptr<AdNetworkInterstitial> next = AdNetworkInterstitial::create(changKey());
    next->delegate = this;
    next->loadRequest();
    if (interstitial) interstitial->delegate = nullptr;
    interstitial = next;
}

void SocialUtils::cleanAd()
{
    if (interstitial) interstitial->delegate = nullptr;
    interstitial.reset();
    ad();
}

void SocialUtils::show()
{
    if (!interstitial) {
        ad();
        return;
    }
    if (!interstitial->isReady()) {
        cleanAd();
        return;
    }
    interstitial->presentFromRootViewController(zuzided::shareApplication()->showViewController);
}

void SocialUtils::interstitialDidReceiveAd() { cocos2d::log("second ad network: interstitial ready"); }

void SocialUtils::interstitialDidFailToReceiveAd(const std::string& error)
{
    cocos2d::log("second ad network: no interstitial (%s)", cocos2d::escapeForLog(error).c_str());
    cleanAd();
}

void SocialUtils::interstitialWillPresentScreen() { nativeOnOverlayWillAppear(); }

void SocialUtils::interstitialDidDismissScreen()
{
    cleanAd();
    nativeOnOverlayClosed();
}

void SocialUtils::interstitialWillLeaveApplication()
{
    // The presenter takes the ad down as the player leaves with it.
    if (interstitial) interstitial->dismiss();
}

void SocialUtils::resetAds()
{
    if (interstitial) interstitial->delegate = nullptr;
    interstitial.reset();
    m_adIndex = 0;
}
