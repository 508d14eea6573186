#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "AdBannerView.h"
#include "AdInterstitialManager.h"
#include "FirstPushService.h"
#include "Notifications.h"
#include "WebViewController.h"

class HelloWorldManage;
class StoreSheet;
struct LaunchOptions;
struct PushNotification;

// The native service object: one per process, asked by the bridge functions
// and the application shell for every native service.
class zuzided : public WebViewControllerDelegate,
                public AdBannerDelegate,
                public AdInterstitialDelegate,
                public FirstPushServiceDelegate {
public:
    static const char* const kProductStoreId;     // this game in the store
    static const char* const kCaptureStoreId;     // the companion capture app
    static const char* const kCaptureScheme;
    static const char* const kCaptureAppKey;
    static const char* const kProductName;

    static zuzided* shareApplication();

    // Set at launch by the application shell.
    void* showViewController = nullptr;
    const LaunchOptions* rootLauchOption = nullptr;
    void* rootWindow = nullptr;
    std::shared_ptr<AdBannerView> adView;
    HelloWorldManage* hwManager = nullptr;
    std::unique_ptr<std::deque<std::string>> messageArray;  // toasts waiting, head on screen
    void* foundWebCache = nullptr;

    void showFeedBack();
    void openUrl(const std::string& url);
    void openWebUrl(const std::string& url);
    void webOnEnter() override;
    void webOnExit() override;

    void openAppStoreInAppByID(const std::string& storeId);
    void productViewControllerDidFinish();
    void toGameCapture(const std::string& storeId);

    void showToast(const std::string& message);
    void toastDidRemoved();

    // Offer wall.
    void initAls();
    void readyForAls() {}
    int synAlPs();
    void openAWAl();
    void openYMAl() {}
    void openALDM();
    void openCUAl() {}
    void openDRAl() {}

    // Rating prompt (offered; nothing asks for it).
    void requestComment(const std::string& message);
    void alertViewClickedButtonAtIndex(int buttonIndex);
    void directComment();

    // Advertising: the aggregator's banner and interstitial; the second
    // network's interstitial lives in SocialUtils.
    void initBannerAdView();
    void showBannerAdView();
    void closeBannerAdView();
    void refreshBarnerAd();
    void initFullIntersititialView();
    void showFullIntersititialView();
    int interstitialRequests() const { return m_interstitialRequests; }
    // The aggregator's key for this device: tablet or phone.
    static std::string aggregatorKey();
    void adViewDidReceiveAd() override;
    void adViewDidFailToReceiveAd() override {}
    void adViewDidRemoveAd() override;
    void adViewDidClickAd() override {}
    void* viewControllerForPresentingModalView() override { return showViewController; }
    void adBrowserWillAppear() override;
    void adBrowserWillClose() override;
    void adAnimationDidFinish() override;
    void interstitialWillPresent() override;
    void interstitialDidDismiss() override;
    void interstitialDidClose(bool closedBySelf) override;
    // Offered; nothing in the game asks for these.
    void ClickCloseOnBarner();
    void chanegePositionByNum(int n);
    void startSpideOnViewController();
    float bannerCentreX() const { return m_bannerCentre[0]; }
    float bannerCentreY() const { return m_bannerCentre[1]; }

    // Push services and local notifications.
    static const char* const kFirstPushAppId;
    void initFirstPushService();
    void initSecondPushService(const LaunchOptions* launchOptions);
    void registerDeviceToken(const std::string& token);
    void handleRemoteNotication(const Notifications::UserInfo& userInfo);
    void receiveMessageNotification(const PushNotification& notification);
    void networkDidSetup(const PushNotification&) {}
    void networkDidClose(const PushNotification&) {}
    void networkDidRegister(const PushNotification&) {}
    void networkDidLogin(const PushNotification&) {}
    void networkDidReceiveMessage(const PushNotification& notification);
    void onPushPoints(int points) override;
    void* windowForPushPresentation() override { return rootWindow; }
    void respondeAdPoint(int point);
    // Credits the coins of the local notification the game was launched from.
    void recieveLoacalNotification(const Notifications::UserInfo* userInfo);
    // Schedules the coin notification for 20:00 three days from now, replacing
    // any earlier one of ours.
    void registeLocalNotificationWithMessage(const std::string& message, int coins);
    // A number of coins sent from outside, or -1 when it is not a whole
    // positive number that fits an int.
    static int giftCoins(const std::string& text);

    // Offered; nothing in the game asks for these.
    void openOnlineRadiers();
    void saveCache();
    void showImageWithImagePath(const std::string& path);
    void openAnAlertViewForUTF8(const std::string& text);
    std::string queryVersion();
    void shareToFaceBookWithShareText(const std::string& text, const std::string& imageName,
                                      const std::string& url);
    void test();
    void sendTrackingPing();
    void preDoDealloc() {}
    void applicationEnterBackGround() {}
    void applicationEnterForceGround() {}
    void init_YQB() {}
    void show_YQB() {}
    void useYqbResult() {}

    // Seconds since 1970; replaceable so the 20-second rule can be tested.
    void setClock(std::function<double()> clock) { m_clock = std::move(clock); }
    std::shared_ptr<WebViewController> presentedWebPage() const { return m_webPage; }

    // Forgets the queue, the pages and the manager pointer (tests).
    void resetForTests();

private:
    zuzided();
    bool networkTest();
    void showHeadToast();
    double now() const;
    void* presenter();

    std::shared_ptr<WebViewController> m_webPage;
    std::shared_ptr<StoreSheet> m_storeSheet;
    std::function<double()> m_clock;
    int m_interstitialRequests = 0;
    float m_bannerCentre[2] = {0, 0};
    bool m_bannerClicked = false;
    int m_alert = 0;
};
