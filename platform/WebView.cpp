/*
 * Simulates a full-screen web page as an overlay. Each valid loadRequest or startSubframeLoad
 * schedules a load that starts at the next tick and ends 0.3 s later, unless finishOneLoad ends it
 * first. Loads are tracked by token so each reports finish or failure once. refresh rebuilds the
 * overlay's texts and back button after every change, and the page on screen is held weakly for
 * the static controls.
 */
#include "WebView.h"

#include <algorithm>

#include "DeviceInfo.h"
#include "MainQueue.h"
#include "OverlayHost.h"
#include "UrlOpener.h"
#include "base/ccLog.h"
#include "network/WebAddress.h"

namespace {
std::weak_ptr<WebView>& shown()
{
    static std::weak_ptr<WebView> w;
    return w;
}
}  // namespace

std::shared_ptr<WebView> WebView::create(const Frame& frame)
{
    std::shared_ptr<WebView> v(new WebView());
    v->m_frame = frame;
    return v;
}

std::shared_ptr<WebView> WebView::shownPage() { return shown().lock(); }

void WebView::reset()
{
    if (auto p = shown().lock()) p->dismiss();
    shown().reset();
}

void WebView::loadRequest(const std::string& url)
{
    m_url = url;
    // Runs before the address check, so an unparsable address still shows on the page.
    refresh();
    if (!cocos2d::network::isWebAddress(url)) {
        cocos2d::log("webview: cannot load '%s'", cocos2d::escapeForLog(url).c_str());
        return;
    }
    startLoad();
}

void WebView::startLoad()
{
    // The token only joins m_tokens at the next tick, so finishOneLoad called before then does not
    // see this load.
    int token = m_nextToken++;
    std::weak_ptr<WebView> weak = shared_from_this();
    standin::runLater(0, [weak, token] {
        auto self = weak.lock();
        if (!self) return;
        self->m_tokens.push_back(token);
        ++self->m_loading;
        if (self->onLoadStarted) self->onLoadStarted();
        self->refresh();
        standin::runLater(0.3f, [weak, token] {
            if (auto s = weak.lock()) s->finishLoad(token, true);
        });
    });
}

void WebView::startSubframeLoad() { startLoad(); }

void WebView::finishLoad(int token, bool ok)
{
    auto it = std::find(m_tokens.begin(), m_tokens.end(), token);
    // Ends each load once: the 0.3 s timer finds nothing after finishOneLoad has ended the load
    // early.
    if (it == m_tokens.end()) return;  // already ended
    m_tokens.erase(it);
    --m_loading;
    std::function<void()> cb = ok ? onLoadFinished : onLoadFailed;
    if (cb) cb();
    refresh();
}

bool WebView::finishOneLoad(bool ok)
{
    if (m_tokens.empty()) return false;
    finishLoad(m_tokens.front(), ok);
    return true;
}

void WebView::setBackButton(const Frame& rect, const std::string& normalImage,
                            const std::string& highlightedImage, std::function<void()> action)
{
    m_backRect = rect;
    m_back = std::move(action);
    m_backNormal = normalImage;
    m_backPressed = highlightedImage;
    cocos2d::log("webview: back button %s / %s at (%g, %g) %g x %g", normalImage.c_str(),
                 highlightedImage.c_str(), rect.x, rect.y, rect.width, rect.height);
    refresh();
}

bool WebView::pressBack()
{
    if (!m_back) return false;
    // Copied so the action may call setBackButton and replace itself while it runs.
    std::function<void()> back = m_back;
    back();
    return true;
}

void WebView::show()
{
    if (m_overlay) return;
    shown() = shared_from_this();
    standin::Overlay o;
    o.kind = "webview";
    m_overlay = standin::OverlayHost::getInstance()->show(o);
    refresh();
}

void WebView::dismiss()
{
    if (!m_overlay) return;
    standin::OverlayHost::getInstance()->hide(m_overlay);
    m_overlay = 0;
    // A page shown later keeps its place as the page on screen.
    if (shown().lock().get() == this) shown().reset();
}

void WebView::refresh()
{
    if (!m_overlay) return;
    standin::Overlay o;
    o.kind = "webview";
    o.fullScreen = true;
    o.texts = {m_url, "(网页)"};
    if (m_back) {
        // Points (origin top left) to design units (origin bottom left).
        float k = DeviceInfo::designUnitsPerPoint();
        float designHeight = m_frame.height * k;
        standin::OverlayButton b;
        b.label = "返回";
        b.normalImage = m_backNormal;
        b.pressedImage = m_backPressed;
        std::weak_ptr<WebView> weak = shared_from_this();
        b.action = [weak] {
            if (auto s = weak.lock()) s->pressBack();
        };
        b.x = m_backRect.x * k;
        b.width = m_backRect.width * k;
        b.height = m_backRect.height * k;
        // Flips the rect's bottom edge to a bottom-left origin. Example: frame height 480 and k 2
        // give a design height of 960, so a rect at y 10 with height 40 lands at 960 - 50 × 2 =
        // 860.
        b.y = designHeight - (m_backRect.y + m_backRect.height) * k;
        o.buttons.push_back(b);
    }
    standin::OverlayHost::getInstance()->update(m_overlay, o);
}
