#pragma once

#include <memory>
#include <string>

class WebView;

class WebViewControllerDelegate {
public:
    virtual ~WebViewControllerDelegate() = default;
    virtual void webOnEnter() = 0;  // the page's view was loaded
    virtual void webOnExit() = 0;   // the back button closed the page
};

// One web page inside the game, full screen, with a small back button in the
// lower left corner and a loading indicator while it loads.
class WebViewController : public std::enable_shared_from_this<WebViewController> {
public:
    static std::shared_ptr<WebViewController> create();
    ~WebViewController();

    std::string openUrl;
    WebViewControllerDelegate* delegate = nullptr;  // not owned

    // Presents the page over the game (loading its view).
    void present();
    void viewDidLoad();
    void closeView();
    bool isPresented() const { return m_presented; }

    void webViewDidStartLoad();
    void webViewDidFinishLoad();
    void didFailLoadWithError();

    void didReceiveMemoryWarning();

    // Orientation and status bar: portrait only, no status bar.
    bool shouldAutorotateToInterfaceOrientation(int orientation) const;
    int supportedInterfaceOrientations() const { return 2; }
    bool shouldAutorotate() const { return false; }
    int preferredInterfaceOrientationForPresentation() const { return 1; }
    bool prefersStatusBarHidden() const { return true; }

    struct Rect {
        float x, y, width, height;  // points, origin top left
    };
    Rect pageFrame() const { return m_pageFrame; }
    Rect backButtonFrame() const { return m_backFrame; }
    std::shared_ptr<WebView> webView() const { return m_webView; }
    // The view the loading indicator sits on.
    const void* indicatorView() const { return this; }

private:
    WebViewController() = default;

    std::shared_ptr<WebView> m_webView;
    Rect m_pageFrame{0, 0, 0, 0};
    Rect m_backFrame{0, 0, 0, 0};
    bool m_viewLoaded = false;
    bool m_presented = false;
};
