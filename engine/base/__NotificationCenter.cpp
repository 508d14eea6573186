/*
 * Keeps one process-wide list of observers in the order they were added. Each observer holds a
 * target, a member-function selector, a name and an optional sender filter, and a post calls the
 * matching ones synchronously. Removal drops the entry and also flags it, so a post already
 * walking its snapshot skips it.
 */
#include "base/__NotificationCenter.h"

namespace cocos2d {

namespace {
__NotificationCenter* s_center = nullptr;
}

__NotificationCenter* __NotificationCenter::getInstance()
{
    if (!s_center) {
        s_center = new __NotificationCenter();
    }
    return s_center;
}

void __NotificationCenter::destroyInstance()
{
    CC_SAFE_RELEASE_NULL(s_center);
}

void __NotificationCenter::addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name, Ref* sender)
{
    // A null target or selector is ignored without a log line.
    if (!target || !selector) {
        return;
    }
    for (const auto& observer : _observers) {
        // Duplicates are judged by target and name alone, so a second add with another selector
        // keeps the first one.
        if (observer->target == target && observer->name == name) {
            return;
        }
    }
    auto observer = std::make_shared<Observer>();
    observer->target = target;
    observer->selector = selector;
    observer->name = name;
    observer->sender = sender;
    _observers.push_back(observer);
}

void __NotificationCenter::removeObserver(Ref* target, const std::string& name)
{
    for (auto it = _observers.begin(); it != _observers.end(); ++it) {
        if ((*it)->target == target && (*it)->name == name) {
            (*it)->removed = true;
            // Only the first match goes; the duplicate check leaves at most one.
            _observers.erase(it);
            return;
        }
    }
}

int __NotificationCenter::removeAllObservers(Ref* target)
{
    int removed = 0;
    for (auto it = _observers.begin(); it != _observers.end();) {
        if ((*it)->target == target) {
            (*it)->removed = true;
            it = _observers.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

void __NotificationCenter::postNotification(const std::string& name)
{
    postNotification(name, nullptr);
}

void __NotificationCenter::postNotification(const std::string& name, Ref* sender)
{
    // Observers added during the post wait for the next one; removed ones
    // (the target may be gone) are skipped.
    std::vector<std::shared_ptr<Observer>> snapshot(_observers);
    // The snapshot holds shared_ptrs, so entries erased during the post stay alive long enough for
    // their removed flag to be read.
    for (const auto& observer : snapshot) {
        if (observer->removed || observer->name != name) {
            continue;
        }
        // An observer with a sender filter hears only posts from that sender; a null filter hears
        // all posts.
        if (observer->sender && observer->sender != sender) {
            continue;
        }
        (observer->target->*observer->selector)(sender);
    }
}

}  // namespace cocos2d
