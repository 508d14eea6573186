/*
 * Records each share request and settles it later with a status code. A post either settles at
 * once when an automatic result is set, or waits behind a "share" overlay whose two buttons
 * complete it as success (200) or cancel (400). finish() hides the overlay and queues the
 * completion on the main queue. Tests can also settle posts by number through complete().
 * Process-wide state holds the post history, the waiting posts, the automatic result and the next
 * post number.
 */
#include "ShareKit.h"

#include <algorithm>

#include "MainQueue.h"
#include "OverlayHost.h"
#include "StandInControl.h"
#include "base/ccLog.h"

namespace {

// overlay is 0 when no overlay was shown, which is the automatic-result path. finish and
// clearPosts check for that before hiding.
struct Pending {
    ShareKit::Post post;
    ShareKit::Completion completion;
    int overlay;
};

// autoResult -1 means posts wait for a button or complete(). nextNumber starts at 1, so a post
// number of 0 can mean "the oldest waiting post".
struct State {
    std::vector<ShareKit::Post> posts;
    std::vector<Pending> pending;
    int autoResult = -1;
    int nextNumber = 1;
};

State& state()
{
    static State s;
    return s;
}

const char* platformName(int platform)
{
    switch (platform) {
    // The display name shown in the overlay heading for each known platform. Unknown numbers give
    // "?".
    case ShareKit::SINA_WEIBO: return "新浪微博";
    case ShareKit::WECHAT_SESSION: return "微信好友";
    case ShareKit::WECHAT_MOMENTS: return "微信朋友圈";
    case ShareKit::QQ: return "QQ";
    case ShareKit::QZONE: return "QQ空间";
    default: return "?";
    }
}

// Only 200 and 400 have their own message. Any other code, 500 for example, gives "failed".
const char* messageFor(int code)
{
    if (code == 200) return "ok";
    if (code == 400) return "cancelled";
    return "failed";
}

// The completion always arrives on the main thread after the call returned.
void finish(Pending p, int code)
{
    if (p.overlay) standin::OverlayHost::getInstance()->hide(p.overlay);
    cocos2d::log("share: post %d finished with %d", p.post.number, code);
    // Copy only what the deferred call needs, so it does not depend on the Pending value after
    // finish returns.
    ShareKit::Completion completion = p.completion;
    int platform = p.post.platform;
    standin::runLater(0, [completion, platform, code] {
        if (completion) completion(platform, code, messageFor(code));
    });
}

}  // namespace

// The first call creates the object and records appKey, with null read as empty. Later calls
// ignore their argument. The object is never deleted.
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
    State& s = state();
    // Null text or image become empty strings. The number is taken before the post is stored.
    Post post{s.nextNumber++, platform, text ? text : "", imageName ? imageName : ""};
    s.posts.push_back(post);
    cocos2d::log("share: post %d platform=%d image=%s text=%s", post.number, platform,
                 cocos2d::escapeForLog(post.image).c_str(), cocos2d::escapeForLog(post.text).c_str());

    Pending p{post, std::move(completion), 0};
    // With an automatic result, the post never enters the waiting list and no overlay is shown.
    // Its completion is still deferred through finish.
    if (s.autoResult >= 0) {
        finish(p, s.autoResult);
        return;
    }
    standin::Overlay o;
    o.kind = "share";
    o.texts = {std::string("分享到") + platformName(platform), post.text};
    o.picture = post.image;
    int number = post.number;
    // The buttons capture the post number, not the Pending value. A press after the post was
    // already settled finds nothing, and complete returns false.
    o.buttons = {{"分享", [number] { complete(number, 200); }},
                 {"取消", [number] { complete(number, 400); }}};
    // The overlay id is kept with the waiting post so that finish or clearPosts can hide it.
    p.overlay = standin::OverlayHost::getInstance()->show(o);
    s.pending.push_back(p);
}

void ShareKit::setAutoResult(int code)
{
    State& s = state();
    s.autoResult = code;
    if (code < 0) return;
    std::vector<Pending> pending;
    // The waiting list is emptied before settling, so every post waiting now is settled once,
    // oldest first, with the same code.
    pending.swap(s.pending);
    for (auto& p : pending) finish(p, code);
}

bool ShareKit::complete(int postNumber, int code)
{
    State& s = state();
    auto it = s.pending.begin();
    // With postNumber 0, the oldest waiting post is chosen. If none are waiting, begin equals end
    // and the call returns false.
    if (postNumber != 0)
        it = std::find_if(s.pending.begin(), s.pending.end(),
                          [postNumber](const Pending& p) { return p.post.number == postNumber; });
    if (it == s.pending.end()) return false;
    // The post is copied before erase, which invalidates the iterator.
    Pending p = *it;
    s.pending.erase(it);
    finish(p, code);
    return true;
}

int ShareKit::pendingCount() { return static_cast<int>(state().pending.size()); }

std::vector<ShareKit::Post> ShareKit::posts() { return state().posts; }

void ShareKit::clearPosts()
{
    State& s = state();
    // Waiting overlays are hidden but their completions are never called. History, automatic
    // result and numbering then start over from 1.
    for (auto& p : s.pending)
        if (p.overlay) standin::OverlayHost::getInstance()->hide(p.overlay);
    s.posts.clear();
    s.pending.clear();
    s.autoResult = -1;
    s.nextNumber = 1;
}
