/*
 * Simulates an offer wall that lets a player earn points and lets the game ask for and spend them.
 * openWall records each key and shows a single overlay whose buttons call earn or closeWall.
 * refreshPoints and consumePoints only schedule their work; the completion sets the failure flag
 * and currentPoints, then raises the event to the registered callbacks. failNext arms a failure
 * that the next matching completion uses up, and reset returns everything to its starting state.
 */
#include "OfferWallService.h"

#include <climits>

#include "MainQueue.h"
#include "OverlayHost.h"
#include "StandInControl.h"
#include "base/ccLog.h"

OfferWallService* OfferWallService::getInstance()
{
    static OfferWallService service;
    return &service;
}

// Completions wait half a second in windowed mode and no time otherwise.
float OfferWallService::latency() const { return standin::isWindowed() ? 0.5f : 0.0f; }

void OfferWallService::registerCallback(int eventCode, void* target, Callback callback)
{
    m_callbacks.push_back(Registration{eventCode, target, std::move(callback)});
    cocos2d::log("offerwall: callback registered for event %d", eventCode);
}

// Removes only this target's registrations whose code shares a bit with the mask; other targets'
// registrations stay.
void OfferWallService::unregisterCallbacks(void* target, int mask)
{
    for (auto it = m_callbacks.begin(); it != m_callbacks.end();) {
        if (it->target == target && (it->code & mask))
            it = m_callbacks.erase(it);
        else
            ++it;
    }
}

int OfferWallService::callbackCount(int eventCode) const
{
    int n = 0;
    for (auto& r : m_callbacks)
        if (r.code == eventCode) ++n;
    return n;
}

// Callbacks run in registration order; one registered during this raise is not called until the
// next.
void OfferWallService::raise(int eventCode)
{
    // A callback may unregister callbacks: call copies.
    std::vector<Callback> due;
    for (auto& r : m_callbacks)
        if (r.code == eventCode) due.push_back(r.callback);
    for (auto& cb : due)
        if (cb) cb();
}

void OfferWallService::openWall(const std::string& appKey)
{
    m_openedKeys.push_back(appKey);
    cocos2d::log("offerwall: open wall with key '%s'", cocos2d::escapeForLog(appKey).c_str());
    // A second call while the wall is shown still records its key but shows no second overlay.
    if (m_overlay) return;
    standin::Overlay o;
    o.kind = "offerwall";
    o.texts = {"积分墙", "积分: " + std::to_string(m_balance)};
    o.buttons = {{"+10", [this] { earn(10); }},
                 {"+50", [this] { earn(50); }},
                 {"关闭", [this] { closeWall(); }}};
    m_overlay = standin::OverlayHost::getInstance()->show(o);
}

void OfferWallService::closeWall()
{
    if (!m_overlay) return;
    standin::OverlayHost::getInstance()->hide(m_overlay);
    m_overlay = 0;
}

void OfferWallService::earn(int points)
{
    if (points <= 0) return;
    // Compares before adding so nothing overflows: a balance of INT_MAX-5 plus 10 becomes INT_MAX.
    m_balance = points > INT_MAX - m_balance ? INT_MAX : m_balance + points;
    cocos2d::log("offerwall: earned %d points, balance %d", points, m_balance);
    if (m_overlay)
        standin::OverlayHost::getInstance()->setTexts(m_overlay,
                                                      {"积分墙", "积分: " + std::to_string(m_balance)});
}

void OfferWallService::failNext(const std::string& what)
{
    // Any string other than "consume" arms the refresh failure.
    if (what == "consume")
        m_failConsume = true;
    else
        m_failRefresh = true;
}

void OfferWallService::refreshPoints()
{
    standin::runLater(latency(), [this] {
        // Each armed failure is used once, then cleared; on failure currentPoints keeps its old
        // value but the event is still raised, so callers must check lastOperationFailed.
        m_lastFailed = m_failRefresh;
        m_failRefresh = false;
        if (!m_lastFailed) m_currentPoints = m_balance;
        raise(POINTS_REFRESHED);
    });
}

void OfferWallService::consumePoints(int points)
{
    standin::runLater(latency(), [this, points] {
        // Taking more than the player has fails, as it would at the service.
        m_lastFailed = m_failConsume || points < 0 || points > m_balance;
        m_failConsume = false;
        if (!m_lastFailed) {
            m_balance -= points;
            m_currentPoints = m_balance;
            if (m_overlay)
                standin::OverlayHost::getInstance()->setTexts(
                    m_overlay, {"积分墙", "积分: " + std::to_string(m_balance)});
        }
        raise(POINTS_CONSUMED);
    });
}

void OfferWallService::reset()
{
    // Closes first, while m_overlay still holds the id the host needs to hide it.
    closeWall();
    m_callbacks.clear();
    m_openedKeys.clear();
    m_balance = 0;
    m_currentPoints = 0;
    m_lastFailed = false;
    m_failRefresh = m_failConsume = false;
}
