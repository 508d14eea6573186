#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A web page shown full screen inside the game. Pages are simulated: a load
// starts at the next tick and finishes 0.3 s later, each load reporting start
// and then finish or failure once.
class WebView : public std::enable_shared_from_this<WebView> {
public:
    struct Frame {
        float x, y, width, height;  // points, origin top left
    };

    static std::shared_ptr<WebView> create(const Frame& frame);

    std::function<void()> onLoadStarted;
    std::function<void()> onLoadFinished;
    std::function<void()> onLoadFailed;

    // An address that does not parse loads nothing (an empty page).
    void loadRequest(const std::string& url);

    // The page's back button, in points of the same space as the frame.
    void setBackButton(const Frame& rect, const std::string& normalImage,
                      const std::string& highlightedImage, std::function<void()> action);

    void show();
    void dismiss();
    bool isShown() const { return m_overlay != 0; }
    const std::string& url() const { return m_url; }
    const Frame& backButtonRect() const { return m_backRect; }
    int loadsUnderWay() const { return m_loading; }

    // Stand-in controls, on the page on screen.
    static std::shared_ptr<WebView> shownPage();
    static void reset();
    bool finishOneLoad(bool ok);
    void startSubframeLoad();
    bool pressBack();

private:
    WebView() = default;
    void startLoad();
    void finishLoad(int token, bool ok);
    void refresh();

    Frame m_frame{0, 0, 0, 0};
    Frame m_backRect{0, 0, 0, 0};
    std::string m_url;
    std::function<void()> m_back;
    std::string m_backNormal, m_backPressed;
    int m_overlay = 0;
    int m_loading = 0;
    int m_nextToken = 1;
    std::vector<int> m_tokens;
};
