#pragma once

#include <memory>
#include <string>

// What the advertising aggregator's banner tells its delegate.
class AdBannerDelegate {
public:
    virtual ~AdBannerDelegate() = default;
    virtual void adViewDidReceiveAd() = 0;
    virtual void adViewDidFailToReceiveAd() = 0;
    virtual void adViewDidRemoveAd() = 0;
    virtual void adViewDidClickAd() = 0;
    virtual void* viewControllerForPresentingModalView() = 0;
    // The ad browser (opened by a click) and the banner's animation.
    virtual void adBrowserWillAppear() = 0;
    virtual void adBrowserWillClose() = 0;
    virtual void adAnimationDidFinish() = 0;
};

// The aggregator's banner view, simulated: in a window an ad "arrives" 1 s
// after the view is created and after each reload (headless only when the
// driver says so). While it sits in a view and holds an ad it is drawn as a
// strip across the top of the screen, where a phone banner sits by default
// (clear of the toasts at the bottom); tapping it opens the ad page.
class AdBannerView : public std::enable_shared_from_this<AdBannerView> {
public:
    static std::shared_ptr<AdBannerView> create(const std::string& appKey, int bannerType,
                                                 AdBannerDelegate* delegate, int placementType);
    ~AdBannerView();

    void setBrowserDelegate(AdBannerDelegate* d) { m_browserDelegate = d; }
    void setAnimationDelegate(AdBannerDelegate* d) { m_animationDelegate = d; }

    // The view hierarchy: added to a view (the engine's) or not.
    void addToView(void* superview);
    void removeFromSuperview();
    bool hasSuperview() const { return m_superview != nullptr; }

    void loadNewAd();
    bool hasAd() const { return m_hasAd; }

    const std::string& appKey() const { return m_appKey; }
    int bannerType() const { return m_bannerType; }
    int placementType() const { return m_placementType; }

    // Stand-in controls on the banner that exists, if any.
    static std::shared_ptr<AdBannerView> current();
    bool deliverAd();       // the aggregator reports an ad
    bool removeAd();        // the aggregator takes its ad back
    bool click();           // the player taps the banner: the ad browser opens
    bool closeBrowser();    // the player closes the ad browser
    static void reset();

private:
    AdBannerView() = default;
    void refresh();
    void showStrip();
    void hideStrip();

    std::string m_appKey;
    int m_bannerType = 0;
    int m_placementType = 0;
    AdBannerDelegate* m_delegate = nullptr;
    AdBannerDelegate* m_browserDelegate = nullptr;
    AdBannerDelegate* m_animationDelegate = nullptr;
    void* m_superview = nullptr;
    bool m_hasAd = false;
    void* m_strip = nullptr;  // the engine node drawn over the game, retained
    int m_browser = 0;
    int m_loadToken = 0;
};
