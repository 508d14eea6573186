#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "WebViewController.h"

class HelloWorldManage;
class StoreSheet;

// The native service object: one per process, asked by the bridge functions
// and the application shell for every native service.
class zuzided : public WebViewControllerDelegate {
public:
    static const char* const kProductStoreId;     // this game in the store
    static const char* const kCaptureStoreId;     // the companion capture app
    static const char* const kCaptureScheme;
    static const char* const kCaptureAppKey;
    static const char* const kProductName;

    static zuzided* shareApplication();

    // Set at launch by the application shell.
    void* showViewController = nullptr;
    void* rootLauchOption = nullptr;
    void* rootWindow = nullptr;
    void* adView = nullptr;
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

    // Advertising: the banner and interstitials come with the ad networks;
    // until then the requests are only recorded.
    void initBannerAdView();
    void showBannerAdView();
    void closeBannerAdView();
    void refreshBarnerAd();
    void initFullIntersititialView();
    void showFullIntersititialView();
    int interstitialRequests() const { return m_interstitialRequests; }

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
    int m_alert = 0;
};
