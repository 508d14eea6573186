#include "AdBannerView.h"

#include "MainQueue.h"
#include "OverlayHost.h"
#include "StandInControl.h"
#include "base/ccLog.h"

namespace {
const float kFillDelay = 1.0f;

std::weak_ptr<AdBannerView>& latest()
{
    static std::weak_ptr<AdBannerView> v;
    return v;
}
}  // namespace

std::shared_ptr<AdBannerView> AdBannerView::create(const std::string& appKey, int bannerType,
                                                   AdBannerDelegate* delegate, int placementType)
{
    std::shared_ptr<AdBannerView> v(new AdBannerView());
    v->m_appKey = appKey;
    v->m_bannerType = bannerType;
    v->m_delegate = delegate;
    v->m_placementType = placementType;
    cocos2d::log("ad banner: key %s, type %d, placement %d", appKey.c_str(), bannerType, placementType);
    latest() = v;
    v->loadNewAd();
    return v;
}

AdBannerView::~AdBannerView()
{
    standin::OverlayHost* host = standin::OverlayHost::getInstance();
    if (m_overlay) host->hide(m_overlay);
    if (m_browser) host->hide(m_browser);
}

std::shared_ptr<AdBannerView> AdBannerView::current() { return latest().lock(); }

void AdBannerView::reset()
{
    if (auto v = latest().lock()) {
        v->m_delegate = v->m_browserDelegate = v->m_animationDelegate = nullptr;
        v->m_superview = nullptr;
        v->m_hasAd = false;
        ++v->m_loadToken;
        v->refresh();
        if (v->m_browser) standin::OverlayHost::getInstance()->hide(v->m_browser);
        v->m_browser = 0;
    }
    latest().reset();
}

void AdBannerView::addToView(void* superview)
{
    m_superview = superview;
    refresh();
}

void AdBannerView::removeFromSuperview()
{
    m_superview = nullptr;
    refresh();
}

void AdBannerView::loadNewAd()
{
    int token = ++m_loadToken;
    // Headless, ads arrive only when the driver says so ("native banner-fill").
    if (!standin::isWindowed()) return;
    std::weak_ptr<AdBannerView> weak = shared_from_this();
    standin::runLater(kFillDelay, [weak, token] {
        auto self = weak.lock();
        if (self && self->m_loadToken == token) self->deliverAd();
    });
}

bool AdBannerView::deliverAd()
{
    m_hasAd = true;
    refresh();
    if (m_delegate) m_delegate->adViewDidReceiveAd();
    if (m_animationDelegate) m_animationDelegate->adAnimationDidFinish();
    return true;
}

bool AdBannerView::removeAd()
{
    if (!m_hasAd) return false;
    m_hasAd = false;
    refresh();
    if (m_delegate) m_delegate->adViewDidRemoveAd();
    return true;
}

bool AdBannerView::click()
{
    if (!m_hasAd || !m_superview || m_browser) return false;
    if (m_delegate) {
        m_delegate->adViewDidClickAd();
        m_delegate->viewControllerForPresentingModalView();
    }
    if (m_browserDelegate) m_browserDelegate->adBrowserWillAppear();
    standin::Overlay o;
    o.kind = "adbrowser";
    o.fullScreen = true;
    o.texts = {"广告页面", "(ad page)"};
    std::weak_ptr<AdBannerView> weak = shared_from_this();
    o.buttons = {{"关闭", [weak] {
                      if (auto s = weak.lock()) s->closeBrowser();
                  }}};
    m_browser = standin::OverlayHost::getInstance()->show(o);
    return true;
}

bool AdBannerView::closeBrowser()
{
    if (!m_browser) return false;
    if (m_browserDelegate) m_browserDelegate->adBrowserWillClose();
    standin::OverlayHost::getInstance()->hide(m_browser);
    m_browser = 0;
    return true;
}

void AdBannerView::refresh()
{
    standin::OverlayHost* host = standin::OverlayHost::getInstance();
    bool visible = m_superview && m_hasAd;
    if (visible && !m_overlay) {
        standin::Overlay o;
        o.kind = "banner";
        o.bottomStrip = true;
        o.texts = {"广告横幅 (banner)"};
        m_overlay = host->show(o);
    } else if (!visible && m_overlay) {
        host->hide(m_overlay);
        m_overlay = 0;
    }
}
