#pragma once

#include <functional>
#include <string>
#include <vector>

// Engine-side interface of the sharing service. One object per process,
// configured before every post; the completion arrives later on the main
// thread, once per post.
class ShareKit {
public:
    enum Platform {
        SINA_WEIBO = 0,
        WECHAT_SESSION = 1,
        WECHAT_MOMENTS = 2,
        QQ = 3,
        QZONE = 4,
    };

    // platform number, status code (200 success), message
    using Completion = std::function<void(int platform, int stCode, const std::string& message)>;

    // Created on first call with the application key; later calls reuse it.
    static ShareKit* getInstance(const char* appKey);

    void setTargetUrl(const char* url);
    void setQQAppIdAndAppKey(const char* appId, const char* appKey);
    void setWechatAppId(const char* appId);
    void setLogEnabled(bool enabled);
    void setPlatforms(const std::vector<int>& platforms);
    void directShare(int platform, const char* text, const char* imageName,
                     Completion completion);

    // Stand-in controls. A fixed result completes every pending post now and
    // every later post (a negative code goes back to waiting); complete() ends
    // one pending post, oldest first when postNumber is 0.
    static void setAutoResult(int code);
    static bool complete(int postNumber, int code);
    static int pendingCount();

    struct Post {
        int number;
        int platform;
        std::string text;
        std::string image;
    };
    static std::vector<Post> posts();
    static void clearPosts();

    // What the service was last told, for tests and the driver.
    const std::string& appKey() const { return m_appKey; }
    const std::string& targetUrl() const { return m_targetUrl; }
    const std::string& qqAppId() const { return m_qqAppId; }
    const std::string& wechatAppId() const { return m_wechatAppId; }
    const std::vector<int>& platforms() const { return m_platforms; }
    bool logEnabled() const { return m_logEnabled; }

private:
    ShareKit() = default;

    std::string m_appKey;
    std::string m_targetUrl;
    std::string m_qqAppId;
    std::string m_qqAppKey;
    std::string m_wechatAppId;
    std::vector<int> m_platforms;
    bool m_logEnabled = false;
};
