/*
 * Simulates a push service by keeping one process-wide record: the app id and delegate given at
 * start, the bound tokens and a count of handled notifications. Point delivery and window requests
 * go to that delegate, and reset empties the record.
 */
#include "FirstPushService.h"

#include "base/ccLog.h"

namespace {
struct State {
    std::string appId;
    FirstPushServiceDelegate* delegate = nullptr;
    std::vector<std::string> tokens;
    int handled = 0;
};

State& state()
{
    static State s;
    return s;
}
}  // namespace

void FirstPushService::startWithAppId(const std::string& appId, FirstPushServiceDelegate* delegate)
{
    state().appId = appId;
    state().delegate = delegate;
    cocos2d::log("push service 1: started as %s", appId.c_str());
}

void FirstPushService::bindDeviceToken(const std::string& token) { state().tokens.push_back(token); }

void FirstPushService::handleNotification(const std::map<std::string, std::string>& /*userInfo*/)
{
    // Only counted; the user information is not read.
    ++state().handled;
}

void FirstPushService::reportAdPoint(int point) { cocos2d::log("push service 1: ad point %d", point); }

bool FirstPushService::deliverPoints(int points)
{
    // False until startWithAppId has given a delegate; nothing is credited then.
    if (!state().delegate) return false;
    state().delegate->onPushPoints(points);
    return true;
}

bool FirstPushService::askForWindow(void** window)
{
    // The window is written only when a delegate answers; otherwise it keeps its value.
    if (!state().delegate) return false;
    *window = state().delegate->windowForPushPresentation();
    return true;
}

std::string FirstPushService::appId() { return state().appId; }

std::vector<std::string> FirstPushService::boundTokens() { return state().tokens; }

int FirstPushService::handledNotifications() { return state().handled; }

void FirstPushService::reset() { state() = State(); }
