#pragma once

// The seam between the game and the phone's native side. The game reaches the
// native services only through these functions; the native side reports back
// through the last six. Everything runs on the main thread.
// Text arguments are zero-terminated UTF-8.

// Game -> native side.
void nativeShowFeedback();
void nativeShowInterstitial();
void nativeOpenUrl(const char* url);
void nativeOpenWebUrl(const char* url);
void nativeOpenRatingPage();
void nativeShowToast(const char* message);
void nativeOpenCaptureApp();
bool nativeIsNetworkAvailable();
void nativeShowBanner();
void nativeCloseBanner();
void nativeRefreshBanner();
void nativeInitOfferWall();
void nativeOpenOfferWall2000();
void nativeOpenOfferWall2001();
void nativeOpenOfferWall2002();
void nativeOpenOfferWall2003();
void nativeOpenOfferWall2004();
int nativeSyncOfferWallPoints();

// Native side -> game.
void nativeOnOverlayWillAppear();
void nativeOnOverlayClosed();
void nativeOnWebViewEnter();
void nativeOnWebViewExit();
void nativeOnStorePageClosed();
// Every write of the native settings that was tried: saved or not.
void nativeOnSettingsSaved(bool saved);
