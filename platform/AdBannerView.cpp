/*
 * Simulates the banner. create stores the newest view in a weak static slot, read by current() and
 * by the overlay report, and starts a load. A load delivers an ad after kFillDelay seconds unless
 * a later load or reset changed the token. refresh draws the strip, a retained menu over the game,
 * only while the view has both a superview and an ad, and a tap on the strip opens the full-screen
 * ad page.
 */
#include "AdBannerView.h"

#include "MainQueue.h"
#include "OverlayHost.h"
#include "StandInControl.h"
#include "cocos2d.h"

namespace {
const float kFillDelay = 1.0f;
const char* const kBannerText = "广告横幅 (banner)";
// A phone banner is 50 points high (100 in the game's design units); a
// little less keeps the menu's top button clear.
const float kStripHeight = 84.0f;
// Over the game, under every other stand-in's overlay.
const int kStripZ = 9000;

// The node is created and installed on first use, so every later strip reuses the one node the
// director draws above the running scene.
cocos2d::Node* overlayParent()
{
    cocos2d::Director* director = cocos2d::Director::getInstance();
    cocos2d::Node* node = director->getNotificationNode();
    if (!node) {
        node = cocos2d::Node::create();
        director->setNotificationNode(node);
    }
    return node;
}

void reportShownBanner(std::vector<standin::OverlayInfo>& out);

// Holds no ownership: the caller of create owns the banner, and each create replaces this slot, so
// only the newest banner is reachable.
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
    standin::registerOverlayProvider("ad-banner", reportShownBanner);
    v->loadNewAd();
    return v;
}

namespace {
void reportShownBanner(std::vector<standin::OverlayInfo>& out)
{
    auto v = latest().lock();
    if (v && v->hasSuperview() && v->hasAd()) out.push_back(standin::OverlayInfo{"banner", {kBannerText}});
}
}  // namespace

AdBannerView::~AdBannerView()
{
    hideStrip();
    if (m_browser) standin::OverlayHost::getInstance()->hide(m_browser);
}

std::shared_ptr<AdBannerView> AdBannerView::current() { return latest().lock(); }

void AdBannerView::reset()
{
    if (auto v = latest().lock()) {
        // Clearing the delegates stops later calls reaching the game. Bumping the token makes a
        // pending delivery skip, and refresh with no ad takes the strip down.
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
    // The token rises even headless, which drops any pending delivery. Loads at 0 s and 0.5 s take
    // tokens 1 and 2, so the 1 s callback skips and the ad arrives at 1.5 s.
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
    // Always succeeds, even when an ad is already held; refresh then finds the strip already
    // built.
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
    // Only a banner on screen, with no ad page already open, can be clicked.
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
    // The close button holds a weak pointer, so the open page does not keep the banner alive.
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
    if (m_superview && m_hasAd)
        showStrip();
    else
        hideStrip();
}

void AdBannerView::showStrip()
{
    using namespace cocos2d;
    if (m_strip) return;
    Node* parent = overlayParent();
    Director* director = Director::getInstance();
    Size visible = director->getVisibleSize();
    Vec2 origin = director->getVisibleOrigin();
    if (visible.width <= 0 || visible.height <= 0) visible = Size(640, 1136);

    LayerColor* strip = LayerColor::create(Color4B(45, 45, 45, 235), visible.width, kStripHeight);
    // The strip's texts are in the game's rounded font, as the stand-ins' panels are.
    const char* const font = "SentyMARUKO-Elementary";
    Label* label = Label::createWithSystemFont(kBannerText, font, 30);
    label->setPosition(Vec2(visible.width / 2, kStripHeight / 2));
    strip->addChild(label);
    Label* mark = Label::createWithSystemFont("AD", font, 20);
    mark->setTextColor(Color4B(200, 200, 200, 255));
    mark->setPosition(Vec2(visible.width - 30, kStripHeight - 16));
    strip->addChild(mark);
    // A tap on the banner is a click on the ad, as on the phone.
    std::weak_ptr<AdBannerView> weak = shared_from_this();
    MenuItemLabel* item = MenuItemLabel::create(strip, [weak](Ref*) {
        if (auto self = weak.lock()) self->click();
    });
    // The whole strip is the menu item's label, so all of it takes taps. With origin zero and a
    // 640 by 1136 visible area, its centre is (320, 1094) and it covers the top 84 units.
    item->setPosition(Vec2(origin.x + visible.width / 2, origin.y + visible.height - kStripHeight / 2));
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(Vec2::ZERO);
    // This extra reference belongs to m_strip and is dropped in hideStrip.
    menu->retain();
    parent->addChild(menu, kStripZ);
    m_strip = menu;
}

void AdBannerView::hideStrip()
{
    cocos2d::Node* strip = static_cast<cocos2d::Node*>(m_strip);
    // The member is cleared before the node goes. Removal with cleanup stops the node's actions,
    // then the release balances the retain in showStrip.
    m_strip = nullptr;
    if (!strip) return;
    if (strip->getParent()) strip->removeFromParentAndCleanup(true);
    strip->release();
}
