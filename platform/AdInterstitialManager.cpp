#include "AdInterstitialManager.h"

#include "MainQueue.h"
#include "OverlayHost.h"
#include "StandInControl.h"
#include "cocos2d.h"

namespace {
// The advertisement is the platform's own view: it stays on screen while the
// engine, stopped under it, draws nothing. In a window the stand-in repaints
// the frozen frame with the advertisement over it whenever it changes (its
// close button's pressed look, a window uncovered again) until it closes.
void repaintWhileStopped()
{
    if (!standin::isWindowed()) return;
    cocos2d::Director* director = cocos2d::Director::getInstance();
    if (director->isAnimationRunning()) return;
    cocos2d::GLView* view = director->getOpenGLView();
    if (!view || view->isHeadless()) return;
    director->drawFrameIfChanged();
}
}  // namespace

AdInterstitialManager* AdInterstitialManager::getInstance()
{
    static AdInterstitialManager manager;
    return &manager;
}

void AdInterstitialManager::createDefaultInterstitial() { m_created = true; }

void AdInterstitialManager::show(bool /*animated*/)
{
    if (!m_created || m_overlay || m_pending) return;
    m_pending = true;
    int generation = m_generation;
    standin::runLater(0, [this, generation] {
        if (generation != m_generation) return;
        m_pending = false;
        ++m_shows;
        standin::Overlay o;
        o.kind = "interstitial";
        o.fullScreen = true;
        o.texts = {"广告", "(全屏广告)"};
        o.buttons = {{"关闭", [this] { close(); }, 520, 1016, 100, 100}};
        m_overlay = standin::OverlayHost::getInstance()->show(o);
        // The delegate stops the engine's drawing: tell it a frame later, so
        // the advertisement is drawn once first.
        int shown = m_overlay;
        standin::runLater(0, [this, generation, shown] {
            if (generation != m_generation || m_overlay != shown) return;
            if (m_delegate) m_delegate->interstitialWillPresent();
            keepDrawn(generation, shown);
        });
    });
}

void AdInterstitialManager::keepDrawn(int generation, int shown)
{
    if (generation != m_generation || m_overlay != shown) return;
    repaintWhileStopped();
    standin::runLater(0, [this, generation, shown] { keepDrawn(generation, shown); });
}

bool AdInterstitialManager::close()
{
    if (!m_overlay) return false;
    standin::OverlayHost::getInstance()->hide(m_overlay);
    m_overlay = 0;
    if (m_delegate) {
        m_delegate->interstitialDidDismiss();
        m_delegate->interstitialDidClose(false);
    }
    return true;
}

void AdInterstitialManager::reset()
{
    if (m_overlay) standin::OverlayHost::getInstance()->hide(m_overlay);
    m_overlay = 0;
    m_pending = false;
    ++m_generation;
    m_delegate = nullptr;
    m_key.clear();
    m_rootViewController = nullptr;
    m_created = false;
    m_shows = 0;
}
