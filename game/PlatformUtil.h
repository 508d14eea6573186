#pragma once

#include <functional>
#include <string>

#include "cocos2d.h"

// The engine side's one door to the phone's native services, and the object
// through which the native side calls back. Also holds the start-up gate: the
// review decision of this launch, and the 30-second check of released mode.
// One instance, created on first use and kept for the life of the process.
class PlatformUtil : public cocos2d::Ref {
public:
    // The analytics service's application key, also used by the sharing service.
    static const char* const kAppKey;
    // Shown instead of any network service while the network is down.
    static const char* const kNoNetworkToast;
    // Shown when the player's progress could not be saved.
    static const char* const kSaveFailedToast;
    // The same when the data folder is held by another game or gone from its path.
    static const char* const kFolderUnavailableToast;

    static PlatformUtil* getInstance();
    // Stops the gate and the 30-second check and forgets the instance, as a
    // new launch would start. For tests only.
    static void destroyInstance();

    virtual ~PlatformUtil();
    virtual bool init();

    // --- start-up gate ---
    // Polled once a second, six times, from creation on.
    void startupTick(float dt);
    // Decides review mode, updates the pending home-page notice and posts "jump".
    void checkReviewState();
    // Every 30 s in released mode: removes advertising at 200 points and moves
    // offer-wall points into coins.
    void periodicCheck(float dt = 0);
    // The text that, inside the online parameter "ReviewSwitch", releases the game.
    static std::string releaseToken();

    // --- services asked for by the game ---
    // Adds (or, negative, spends) coins; the balance stays within int.
    void addCoins(int amount);
    // Posts a share to the platform that `shareId` selects, with that id's
    // picture; `imageName`, when given, receives the picture name used.
    void share(int shareId, const std::string& text, std::string* imageName = nullptr);
    static std::string getShareImage(int shareId);
    static int getSharePlatform(int shareId);
    static int getLastShareId();
    void showInterstitial();
    void rateApp();
    void openUrl(const char* url);
    void openOfferWall(int code);
    void showMoreGames();
    void openCaptureApp();
    void showFeedback();
    void showBanner();
    void refreshBanner();

    // --- called back by the native side ---
    static void onShareResult(int platform, int stCode, const std::string& message);
    void stopAnimation();
    void startAnimation();
    void pauseGame();
    void resumeGame();
    void onOverlayWillAppear();
    void onBannerAvailable(bool available);
    void onBannerCloseClicked();
    // Every write of the native settings that was tried (the key-value
    // store's writes come through its save observer). The first failure while
    // everything was saved shows the save-failed toast; later ones stay in the
    // log until both stores have caught up again.
    void onSettingsSaved(bool saved);

    // A successful help share rewards whichever of these is on screen: the
    // level reveals its hint, or else the game-over screen revives the failed
    // level. Each registers itself on entering and clears itself on leaving;
    // clearing only takes effect for the owner that is registered.
    static void setLevelOnScreen(cocos2d::Ref* level, std::function<void()> revealHint);
    static void clearLevelOnScreen(cocos2d::Ref* level);
    static void setGameOverOnScreen(cocos2d::Ref* gameOver, std::function<void()> restartLevel);
    static void clearGameOverOnScreen(cocos2d::Ref* gameOver);

    // For tests: the state of the gate.
    bool isDecided() const { return _decided; }
    float getElapsed() const { return _elapsed; }
    bool isPeriodicCheckRunning() const { return _periodicCheckRunning; }

private:
    PlatformUtil() = default;

    // False (after showing the no-network toast) when the network is down.
    bool checkNetwork();
    // One store's write was tried; `unsaved` is that store's flag.
    void noteSave(bool& unsaved, bool saved);

    bool _decided = false;
    float _elapsed = 0.0f;
    int _pollRuns = 0;
    bool _periodicCheckRunning = false;
    bool _storeUnsaved = false;
    bool _settingsUnsaved = false;
    // The save-failed toast was shown and not everything is saved since.
    bool _saveFailureShown = false;
};
