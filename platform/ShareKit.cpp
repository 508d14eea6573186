#include "ShareKit.h"

#include "base/ccLog.h"

ShareKit* ShareKit::getInstance(const char* appKey)
{
    static ShareKit* instance = nullptr;
    if (!instance) {
        instance = new ShareKit();
        instance->m_appKey = appKey ? appKey : "";
    }
    return instance;
}

void ShareKit::setTargetUrl(const char* url) { m_targetUrl = url ? url : ""; }

void ShareKit::setQQAppIdAndAppKey(const char* appId, const char* appKey)
{
    m_qqAppId = appId ? appId : "";
    m_qqAppKey = appKey ? appKey : "";
}

void ShareKit::setWechatAppId(const char* appId) { m_wechatAppId = appId ? appId : ""; }

void ShareKit::setLogEnabled(bool enabled) { m_logEnabled = enabled; }

void ShareKit::setPlatforms(const std::vector<int>& platforms) { m_platforms = platforms; }

void ShareKit::directShare(int platform, const char* text, const char* imageName,
                           Completion completion)
{
    (void)completion;
    cocos2d::log("share: post platform=%d image=%s text=%s", platform,
                 imageName ? imageName : "", text ? text : "");
}
