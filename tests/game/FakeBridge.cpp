/*
 * Stands in for the native side's bridge in the game tests. The calls into the native side append
 * their name, with their argument where they take one, to a shared list that tests read through
 * calls() and count(). nativeIsNetworkAvailable answers from networkUp, and
 * nativeSyncOfferWallPoints credits syncedPoints through PlatformUtil once and clears them. The
 * callbacks at the end go the other way, straight into PlatformUtil, and are not recorded. reset()
 * restores the network, the points and the list between tests.
 */
#include "FakeBridge.h"

#include <algorithm>

#include "Bridge.h"
#include "PlatformUtil.h"

namespace fakebridge {

bool networkUp = true;
int syncedPoints = 0;

std::vector<std::string>& calls()
{
    // A function-local static, so the list exists on first use whatever the order of static
    // initialisation.
    static std::vector<std::string> recorded;
    return recorded;
}

int count(const std::string& name)
{
    // Matches whole entries only, so a call recorded with its argument, such as "nativeOpenUrl x",
    // is not counted under "nativeOpenUrl".
    return static_cast<int>(std::count(calls().begin(), calls().end(), name));
}

void reset()
{
    networkUp = true;
    syncedPoints = 0;
    calls().clear();
}

}  // namespace fakebridge

using fakebridge::calls;

void nativeShowFeedback() { calls().push_back("nativeShowFeedback"); }
void nativeShowInterstitial() { calls().push_back("nativeShowInterstitial"); }
void nativeOpenUrl(const char* url) { calls().push_back(std::string("nativeOpenUrl ") + url); }
void nativeOpenWebUrl(const char* url) { calls().push_back(std::string("nativeOpenWebUrl ") + url); }
void nativeOpenRatingPage() { calls().push_back("nativeOpenRatingPage"); }
void nativeShowToast(const char* message) { calls().push_back(std::string("nativeShowToast ") + message); }
void nativeOpenCaptureApp() { calls().push_back("nativeOpenCaptureApp"); }
bool nativeIsNetworkAvailable()
{
    calls().push_back("nativeIsNetworkAvailable");
    return fakebridge::networkUp;
}
void nativeShowBanner() { calls().push_back("nativeShowBanner"); }
void nativeCloseBanner() { calls().push_back("nativeCloseBanner"); }
void nativeRefreshBanner() { calls().push_back("nativeRefreshBanner"); }
void nativeInitOfferWall() { calls().push_back("nativeInitOfferWall"); }
void nativeOpenOfferWall2000() { calls().push_back("nativeOpenOfferWall2000"); }
void nativeOpenOfferWall2001() { calls().push_back("nativeOpenOfferWall2001"); }
void nativeOpenOfferWall2002() { calls().push_back("nativeOpenOfferWall2002"); }
void nativeOpenOfferWall2003() { calls().push_back("nativeOpenOfferWall2003"); }
void nativeOpenOfferWall2004() { calls().push_back("nativeOpenOfferWall2004"); }
int nativeSyncOfferWallPoints()
{
    calls().push_back("nativeSyncOfferWallPoints");
    // The points are cleared after crediting, so a second sync adds nothing; the return value is 0
    // whatever was credited.
    if (fakebridge::syncedPoints > 0) {
        PlatformUtil::getInstance()->addCoins(fakebridge::syncedPoints);
        fakebridge::syncedPoints = 0;
    }
    return 0;
}

// From here on the calls run from the native side into the game.
void nativeOnOverlayWillAppear() { PlatformUtil::getInstance()->onOverlayWillAppear(); }
void nativeOnOverlayClosed() { PlatformUtil::getInstance()->startAnimation(); }
void nativeOnWebViewEnter() { PlatformUtil::getInstance()->pauseGame(); }
void nativeOnWebViewExit() { PlatformUtil::getInstance()->resumeGame(); }
void nativeOnStorePageClosed() { PlatformUtil::getInstance()->startAnimation(); }
void nativeOnSettingsSaved(bool saved) { PlatformUtil::getInstance()->onSettingsSaved(saved); }
