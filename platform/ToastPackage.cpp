/*
 * Shows each toast as its own overlay, keeps unreported toasts in a shared list oldest first, and
 * reports each removal once through onRemoved. Timers hide the overlay 2.5 s after show and report
 * removal at 3.0 s. expireCurrent can hide a toast earlier, and the removed flag turns the later
 * timer into a no-op.
 */
#include "ToastPackage.h"

#include <memory>
#include <vector>

#include "MainQueue.h"
#include "OverlayHost.h"
#include "base/ccLog.h"

namespace {

const float kVisible = 2.0f;
const float kFade = 0.5f;
const float kRemovedAfterFadeStart = 1.0f;

struct Toast {
    std::string message;
    std::function<void()> onRemoved;
    int overlay = 0;
    // Set by a report or by reset, so pending timers never report twice.
    bool removed = false;
};

struct State {
    std::vector<std::shared_ptr<Toast>> live;
    // Counts every toast ever shown; reset leaves it untouched.
    int shown = 0;
};

State& state()
{
    static State s;
    return s;
}

void hideOverlay(const std::shared_ptr<Toast>& t)
{
    if (t->overlay) standin::OverlayHost::getInstance()->hide(t->overlay);
    t->overlay = 0;
}

void reportRemoved(const std::shared_ptr<Toast>& t)
{
    if (t->removed) return;
    t->removed = true;
    hideOverlay(t);
    auto& live = state().live;
    for (auto it = live.begin(); it != live.end(); ++it) {
        if (*it == t) {
            live.erase(it);
            break;
        }
    }
    // Called last, after the toast has left the list, so a handler that shows another toast sees
    // the list without this one.
    if (t->onRemoved) t->onRemoved();
}

}  // namespace

void ToastPackage::show(const std::string& message, int gravity, std::function<void()> onRemoved)
{
    auto t = std::make_shared<Toast>();
    t->message = message;
    t->onRemoved = std::move(onRemoved);
    standin::Overlay o;
    o.kind = "toast";
    o.texts = {message};
    o.bottomStrip = gravity == GRAVITY_BOTTOM;
    t->overlay = standin::OverlayHost::getInstance()->show(o);
    state().live.push_back(t);
    ++state().shown;
    cocos2d::log("toast: %s", cocos2d::escapeForLog(message).c_str());

    standin::runLater(kVisible + kFade, [t] { hideOverlay(t); });
    standin::runLater(kVisible + kRemovedAfterFadeStart, [t] { reportRemoved(t); });
}

bool ToastPackage::expireCurrent()
{
    if (state().live.empty()) return false;
    // The oldest unreported toast, which may already have faded (between 2.5 s and 3.0 s); it is
    // then only reported sooner.
    std::shared_ptr<Toast> t = state().live.front();
    hideOverlay(t);
    // Removal is still reported later, never inside this call.
    standin::runLater(0, [t] { reportRemoved(t); });
    return true;
}

std::string ToastPackage::currentMessage()
{
    for (auto& t : state().live)
        if (t->overlay) return t->message;
    return "";
}

int ToastPackage::shownCount() { return state().shown; }

void ToastPackage::reset()
{
    for (auto& t : state().live) {
        t->removed = true;
        hideOverlay(t);
    }
    state().live.clear();
}
