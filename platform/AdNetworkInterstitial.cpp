/*
 * Simulates the second network's interstitials. One static State, shared by every instance, counts
 * failures still to come, logs each accepted load and remembers the last presented ad. It also
 * holds a generation that reset bumps, so in-flight loads are dropped. The static controls act
 * only on the presented ad, and only while its overlay is up.
 */
#include "AdNetworkInterstitial.h"

#include "MainQueue.h"
#include "OverlayHost.h"
#include "base/ccLog.h"

namespace {
struct State {
    int failuresToCome = 0;
    std::vector<std::string> loads;
    std::weak_ptr<AdNetworkInterstitial> presented;
    int generation = 0;
};

State& state()
{
    static State s;
    return s;
}
}  // namespace

std::shared_ptr<AdNetworkInterstitial> AdNetworkInterstitial::create(const std::string& unitId)
{
    std::shared_ptr<AdNetworkInterstitial> ad(new AdNetworkInterstitial());
    ad->m_unitId = unitId;
    return ad;
}

AdNetworkInterstitial::~AdNetworkInterstitial()
{
    if (m_overlay) standin::OverlayHost::getInstance()->hide(m_overlay);
}

void AdNetworkInterstitial::loadRequest()
{
    // A second request while loading or already ready is ignored and not logged.
    if (m_loading || m_ready) return;
    m_loading = true;
    State& s = state();
    s.loads.push_back(m_unitId);
    cocos2d::log("second ad network: loading unit %s", m_unitId.c_str());
    // Each load consumes one pending failure: after failNextLoads(2), the first two loads fail
    // after 1 s and the third is ready after 0.5 s.
    bool fail = s.failuresToCome > 0;
    if (fail) --s.failuresToCome;
    std::weak_ptr<AdNetworkInterstitial> weak = shared_from_this();
    int generation = s.generation;
    standin::runLater(fail ? 1.0f : 0.5f, [weak, fail, generation] {
        auto self = weak.lock();
        if (!self || generation != state().generation) return;
        // The flags change before the delegate check, so isReady holds even with no delegate.
        self->m_loading = false;
        self->m_ready = !fail;
        if (!self->delegate) return;
        if (fail)
            self->delegate->interstitialDidFailToReceiveAd("no fill");
        else
            self->delegate->interstitialDidReceiveAd();
    });
}

void AdNetworkInterstitial::presentFromRootViewController(void* /*viewController*/)
{
    if (!m_ready || m_overlay) return;
    m_ready = false;  // an interstitial shows once
    standin::Overlay o;
    o.kind = "interstitial";
    o.fullScreen = true;
    o.texts = {"广告", "(插屏广告·第二网络)"};
    std::weak_ptr<AdNetworkInterstitial> weak = shared_from_this();
    o.buttons = {{"关闭", [weak] {
                      if (auto s = weak.lock()) {
                          s->dismiss();
                          if (s->delegate) s->delegate->interstitialDidDismissScreen();
                      }
                  }, 520, 1016, 100, 100}};
    m_overlay = standin::OverlayHost::getInstance()->show(o);
    // Each presentation replaces the remembered one, so the controls reach only the newest.
    state().presented = shared_from_this();
    if (delegate) delegate->interstitialWillPresentScreen();
}

void AdNetworkInterstitial::dismiss()
{
    if (!m_overlay) return;
    standin::OverlayHost::getInstance()->hide(m_overlay);
    m_overlay = 0;
}

std::shared_ptr<AdNetworkInterstitial> AdNetworkInterstitial::presented()
{
    auto p = state().presented.lock();
    // After dismiss the overlay id is zero, so a dismissed ad counts as not presented.
    return p && p->isPresented() ? p : nullptr;
}

bool AdNetworkInterstitial::closePresented()
{
    auto p = presented();
    if (!p) return false;
    p->dismiss();
    if (p->delegate) p->delegate->interstitialDidDismissScreen();
    return true;
}

bool AdNetworkInterstitial::leaveApplication()
{
    auto p = presented();
    if (!p) return false;
    // The overlay stays up; only the delegate hears of it.
    if (p->delegate) p->delegate->interstitialWillLeaveApplication();
    return true;
}

void AdNetworkInterstitial::failNextLoads(int count) { state().failuresToCome = count < 0 ? 0 : count; }

std::vector<std::string> AdNetworkInterstitial::loadedUnits() { return state().loads; }

void AdNetworkInterstitial::reset()
{
    State& s = state();
    // Dismissing here tells no delegate.
    if (auto p = s.presented.lock()) p->dismiss();
    s.presented.reset();
    s.failuresToCome = 0;
    s.loads.clear();
    ++s.generation;
}
