/*
 * Free functions through which the native side reaches the game's services: each one forwards to
 * the zuzided application object, to SocialUtils or to PlatformUtil, which it fetches at the time
 * of the call. Every C string passes through text(), so a null pointer arrives as an empty string.
 * Only the network check does more than forward.
 */
#include "Bridge.h"

#include "PlatformUtil.h"
#include "SocialUtils.h"
#include "zuzided.h"

namespace {
// Texts can come from online parameters; a missing one is an empty text.
std::string text(const char* s) { return s ? std::string(s) : std::string(); }
}  // namespace

void nativeShowFeedback() { zuzided::shareApplication()->showFeedBack(); }

void nativeShowInterstitial() { zuzided::shareApplication()->showFullIntersititialView(); }

void nativeOpenUrl(const char* url) { zuzided::shareApplication()->openUrl(text(url)); }

void nativeOpenWebUrl(const char* url) { zuzided::shareApplication()->openWebUrl(text(url)); }

void nativeOpenRatingPage()
{
    // The product's store ID becomes the store's web page address, which then goes through the
    // same openUrl as nativeOpenUrl.
    zuzided::shareApplication()->openUrl(SocialUtils::shareInstance()->convertAppleID(zuzided::kProductStoreId));
}

void nativeShowToast(const char* message) { zuzided::shareApplication()->showToast(text(message)); }

void nativeOpenCaptureApp() { zuzided::shareApplication()->toGameCapture(zuzided::kCaptureStoreId); }

bool nativeIsNetworkAvailable()
{
    SocialUtils* su = SocialUtils::shareInstance();
    if (su->isNetworkAvaliable()) return true;
    // The alert is raised only after the first check has failed.
    su->callNoNetWorkAlertView();
    // Asked again: a network that came back in between counts as available.
    return su->isNetworkAvaliable();
}

void nativeShowBanner() { zuzided::shareApplication()->showBannerAdView(); }

void nativeCloseBanner() { zuzided::shareApplication()->closeBannerAdView(); }

void nativeRefreshBanner() { zuzided::shareApplication()->refreshBarnerAd(); }

void nativeInitOfferWall()
{
    zuzided* z = zuzided::shareApplication();
    // initAls and readyForAls are always called together, in this order.
    z->initAls();
    z->readyForAls();
}

// Entries 2000, 2001, 2002 and 2004 all reach openAWAl; only 2003 goes to openYMAl.
void nativeOpenOfferWall2000() { zuzided::shareApplication()->openAWAl(); }

void nativeOpenOfferWall2001() { zuzided::shareApplication()->openAWAl(); }

void nativeOpenOfferWall2002() { zuzided::shareApplication()->openAWAl(); }

void nativeOpenOfferWall2003() { zuzided::shareApplication()->openYMAl(); }

void nativeOpenOfferWall2004() { zuzided::shareApplication()->openAWAl(); }

// Returns whatever synAlPs reports, unchanged.
int nativeSyncOfferWallPoints() { return zuzided::shareApplication()->synAlPs(); }

void nativeOnOverlayWillAppear() { PlatformUtil::getInstance()->onOverlayWillAppear(); }

// Closing an overlay and closing the store page both end in startAnimation.
void nativeOnOverlayClosed() { PlatformUtil::getInstance()->startAnimation(); }

// pauseGame here and resumeGame in nativeOnWebViewExit are meant to come as a pair.
void nativeOnWebViewEnter() { PlatformUtil::getInstance()->pauseGame(); }

void nativeOnWebViewExit() { PlatformUtil::getInstance()->resumeGame(); }

void nativeOnStorePageClosed() { PlatformUtil::getInstance()->startAnimation(); }

void nativeOnSettingsSaved(bool saved) { PlatformUtil::getInstance()->onSettingsSaved(saved); }
