#include "Bridge.h"

#include "base/ccLog.h"

// Journal-only bodies until the native services are wired in.

void nativeShowFeedback() { CCLOG("bridge: nativeShowFeedback"); }
void nativeShowInterstitial() { CCLOG("bridge: nativeShowInterstitial"); }
void nativeOpenUrl(const char* url) { CCLOG("bridge: nativeOpenUrl %s", url ? url : ""); }
void nativeOpenWebUrl(const char* url) { CCLOG("bridge: nativeOpenWebUrl %s", url ? url : ""); }
void nativeOpenRatingPage() { CCLOG("bridge: nativeOpenRatingPage"); }
void nativeShowToast(const char* message) { CCLOG("bridge: nativeShowToast %s", message ? message : ""); }
void nativeOpenCaptureApp() { CCLOG("bridge: nativeOpenCaptureApp"); }
bool nativeIsNetworkAvailable()
{
    CCLOG("bridge: nativeIsNetworkAvailable");
    return true;
}
void nativeShowBanner() { CCLOG("bridge: nativeShowBanner"); }
void nativeCloseBanner() { CCLOG("bridge: nativeCloseBanner"); }
void nativeRefreshBanner() { CCLOG("bridge: nativeRefreshBanner"); }
void nativeInitOfferWall() { CCLOG("bridge: nativeInitOfferWall"); }
void nativeOpenOfferWall2000() { CCLOG("bridge: nativeOpenOfferWall2000"); }
void nativeOpenOfferWall2001() { CCLOG("bridge: nativeOpenOfferWall2001"); }
void nativeOpenOfferWall2002() { CCLOG("bridge: nativeOpenOfferWall2002"); }
void nativeOpenOfferWall2003() { CCLOG("bridge: nativeOpenOfferWall2003"); }
void nativeOpenOfferWall2004() { CCLOG("bridge: nativeOpenOfferWall2004"); }
int nativeSyncOfferWallPoints()
{
    CCLOG("bridge: nativeSyncOfferWallPoints");
    return 0;
}

void nativeOnOverlayWillAppear() { CCLOG("bridge: nativeOnOverlayWillAppear"); }
void nativeOnOverlayClosed() { CCLOG("bridge: nativeOnOverlayClosed"); }
void nativeOnWebViewEnter() { CCLOG("bridge: nativeOnWebViewEnter"); }
void nativeOnWebViewExit() { CCLOG("bridge: nativeOnWebViewExit"); }
void nativeOnStorePageClosed() { CCLOG("bridge: nativeOnStorePageClosed"); }
