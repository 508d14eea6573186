#include "WebViewController.h"

#include <algorithm>

#include "DeviceInfo.h"
#include "ProgressHud.h"
#include "WebView.h"
#include "base/ccLog.h"
#include "platform/FileUtils.h"

namespace {
// The resource folder of a bundle: the first search path that holds it. A
// missing bundle leaves the name as it is (the button then draws without
// its pictures).
std::string bundlePath(const std::string& name)
{
    cocos2d::FileUtils* fu = cocos2d::FileUtils::getInstance();
    for (const std::string& dir : fu->getSearchPaths()) {
        std::string path = dir + name;
        if (fu->isDirectoryExist(path)) return path;
    }
    if (!fu->isDirectoryExist(name)) cocos2d::log("webview: resource bundle %s not found", name.c_str());
    return name;
}
}  // namespace

std::shared_ptr<WebViewController> WebViewController::create()
{
    return std::shared_ptr<WebViewController>(new WebViewController());
}

WebViewController::~WebViewController()
{
    if (m_webView) m_webView->dismiss();
    while (ProgressHud::count(indicatorView()) > 0) ProgressHud::hide(indicatorView(), false);
}

void WebViewController::present()
{
    if (m_presented) return;
    m_presented = true;
    if (!m_viewLoaded) viewDidLoad();
    if (m_webView) m_webView->show();
}

void WebViewController::viewDidLoad()
{
    m_viewLoaded = true;
    if (delegate) delegate->webOnEnter();

    // The page is laid out in portrait whatever way the screen is held.
    DeviceInfo::Frame app = DeviceInfo::applicationFrame();
    float w = std::min(app.width, app.height);
    float h = std::max(app.width, app.height);
    m_pageFrame = Rect{app.x, app.y, w, h};

    m_webView = WebView::create(WebView::Frame{app.x, app.y, w, h});
    std::weak_ptr<WebViewController> weak = shared_from_this();
    m_webView->onLoadStarted = [weak] {
        if (auto s = weak.lock()) s->webViewDidStartLoad();
    };
    m_webView->onLoadFinished = [weak] {
        if (auto s = weak.lock()) s->webViewDidFinishLoad();
    };
    m_webView->onLoadFailed = [weak] {
        if (auto s = weak.lock()) s->didFailLoadWithError();
    };
    m_webView->loadRequest(openUrl);

    std::string bundle = bundlePath("webViewImage.bundle");
    bool tablet = DeviceInfo::isTablet();
    float side = tablet ? 70.0f : 40.0f;
    m_backFrame = Rect{5.0f, h - (tablet ? 75.0f : 45.0f), side, side};
    m_webView->setBackButton(WebView::Frame{m_backFrame.x, m_backFrame.y, m_backFrame.width, m_backFrame.height},
                             bundle + "/back.png", bundle + "/back_down.png", [weak] {
                                 if (auto s = weak.lock()) s->closeView();
                             });
}

void WebViewController::closeView()
{
    // The delegate may let go of us while we are still closing.
    std::shared_ptr<WebViewController> self = shared_from_this();
    m_presented = false;
    if (m_webView) m_webView->dismiss();
    // The indicators sit on our view, which goes away with the page.
    while (ProgressHud::count(indicatorView()) > 0) ProgressHud::hide(indicatorView(), true);
    if (delegate) delegate->webOnExit();
}

void WebViewController::webViewDidStartLoad()
{
    ProgressHud::show(indicatorView(), true, 0, true, "Loading...");
}

void WebViewController::webViewDidFinishLoad() { ProgressHud::hide(indicatorView(), true); }

void WebViewController::didFailLoadWithError() { ProgressHud::hide(indicatorView(), true); }

void WebViewController::didReceiveMemoryWarning()
{
    // No responses are cached on the desktop; nothing to drop.
    cocos2d::log("webview: memory warning");
}

bool WebViewController::shouldAutorotateToInterfaceOrientation(int orientation) const
{
    return orientation == 1 || orientation == 2;
}
