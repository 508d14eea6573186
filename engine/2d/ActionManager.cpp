/*
 * Keeps one element per target node, holding its actions in start order and found through a map
 * from node to element, and steps them each frame. While update runs, removals only null an entry
 * and leave emptied elements in place, so the index loops stay valid. Compact drops the null
 * entries and empty elements once the pass is over. Each entry carries a serial so that actions
 * added during a pass are skipped until the next one. Both removal paths settle the bookkeeping
 * first, then stop the action, then release it and, when the element empties, the target.
 */
#include "2d/ActionManager.h"

#include <algorithm>

#include "2d/Action.h"
#include "2d/Node.h"
#include "base/ccLog.h"

namespace cocos2d {

ActionManager::~ActionManager()
{
    // Stops and releases every held action and target before the elements are destroyed.
    removeAllActions();
    compact();
}

ActionManager::Element* ActionManager::findElement(const Node* target) const
{
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    // A null action or target is logged and dropped, and nothing is retained.
    if (!action || !target) {
        log("ActionManager: an action needs both an action and a target; ignored");
        return;
    }
    // A running action has a target, and adding it again would give one action two entries, so the
    // caller is told to clone.
    if (action->getTarget()) {
        log("ActionManager: this action is already running; run a clone() instead");
        return;
    }
    Element* element = findElement(target);
    // The node's first action appends a new element, which fixes the node's place in update order.
    if (!element) {
        _elements.push_back(std::make_unique<Element>());
        element = _elements.back().get();
        _byTarget[target] = element;
    }
    if (element->live == 0) {
        // A fresh start: an emptied element may outlive its node (it is only
        // dropped after an update), so nothing of its old state carries over.
        element->target = target;
        element->paused = paused;
        target->retain();
    }
    // The manager's own reference, dropped again in detach or removeAllActionsFromTarget.
    action->retain();
    element->entries.push_back(Entry{action, _nextSerial++});
    ++element->live;
    // Start values are read now, from the node as it is at add time rather than at the next frame.
    action->startWithTarget(target);
}

void ActionManager::detach(Element* element, size_t index)
{
    Action* action = element->entries[index].action;
    // During update the entry is only nulled, so update's indices stay valid; compact erases it
    // afterwards.
    if (_updating) {
        element->entries[index].action = nullptr;
    } else {
        element->entries.erase(element->entries.begin() + static_cast<std::ptrdiff_t>(index));
    }
    Node* releasedTarget = nullptr;
    // The last live action is gone: the target is released below, and outside an update the
    // element is erased as well.
    if (--element->live == 0) {
        releasedTarget = element->target;
        if (!_updating) {
            _byTarget.erase(element->target);
            _elements.erase(std::find_if(_elements.begin(), _elements.end(),
                                         [element](const std::unique_ptr<Element>& e) { return e.get() == element; }));
        }
    }
    // The bookkeeping is settled before anything that may call back into us.
    if (action->getTarget()) {
        action->stop();
    }
    // The element may already be freed here, so only the pointers copied beforehand are used.
    action->release();
    if (releasedTarget) {
        releasedTarget->release();
    }
}

void ActionManager::removeAllActions()
{
    // Searches again after each removal because removal erases from _elements outside an update;
    // inside one, live drops to 0 so the same element is not picked twice.
    for (;;) {
        auto it = std::find_if(_elements.begin(), _elements.end(),
                               [](const std::unique_ptr<Element>& e) { return e->live > 0; });
        if (it == _elements.end()) {
            break;
        }
        removeAllActionsFromTarget((*it)->target);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    Element* element = findElement(target);
    if (!element || element->live == 0) {
        return;
    }
    // Actions are collected and nulled first, so any stop callback finds the node already without
    // actions.
    std::vector<Action*> removed;
    removed.reserve(element->live);
    for (Entry& entry : element->entries) {
        if (entry.action) {
            removed.push_back(entry.action);
            entry.action = nullptr;
        }
    }
    // Set before any stop, so a re-entrant call for this target returns at once.
    element->live = 0;
    if (!_updating) {
        _byTarget.erase(target);
        _elements.erase(std::find_if(_elements.begin(), _elements.end(),
                                     [element](const std::unique_ptr<Element>& e) { return e.get() == element; }));
    }
    for (Action* action : removed) {
        if (action->getTarget()) {
            action->stop();
        }
        action->release();
    }
    // Balances the single retain that addAction took when live rose from 0.
    target->release();
}

void ActionManager::removeAction(Action* action)
{
    if (!action) {
        return;
    }
    // Looked up by the original target, because getTarget is null once an action has stopped.
    Element* element = findElement(action->getOriginalTarget());
    if (!element) {
        return;
    }
    for (size_t i = 0; i < element->entries.size(); ++i) {
        if (element->entries[i].action == action) {
            detach(element, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    Element* element = findElement(target);
    if (!element) {
        return;
    }
    for (size_t i = 0; i < element->entries.size(); ++i) {
        Action* action = element->entries[i].action;
        if (action && action->getTag() == tag) {
            detach(element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    // Each pass finds the first remaining action with the tag until none is left.
    while (Action* action = getActionByTag(tag, target)) {
        removeAction(action);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    Element* element = findElement(target);
    if (!element) {
        return nullptr;
    }
    for (const Entry& entry : element->entries) {
        if (entry.action && entry.action->getTag() == tag) {
            return entry.action;
        }
    }
    return nullptr;
}

ssize_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    Element* element = findElement(target);
    return element ? static_cast<ssize_t>(element->live) : 0;
}

void ActionManager::pauseTarget(Node* target)
{
    Element* element = findElement(target);
    // Pausing a node that has no actions does nothing, so the paused argument of a later addAction
    // decides its state.
    if (element && element->live > 0) {
        element->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target)
{
    Element* element = findElement(target);
    if (element && element->live > 0) {
        element->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    Element* element = findElement(target);
    return element && element->live > 0 && element->paused;
}

bool ActionManager::hasRunningActions() const
{
    return std::any_of(_elements.begin(), _elements.end(),
                       [](const std::unique_ptr<Element>& e) { return e->live > 0 && !e->paused; });
}

void ActionManager::update(float dt)
{
    // Re-entry would start a second pass over elements the outer pass is still walking.
    if (_updating) {
        log("ActionManager: update called from inside an action step; ignored");
        return;
    }
    _updating = true;
    // Actions added from here on wait for the next update.
    const uint64_t firstNewSerial = _nextSerial;
    // Index loops throughout: steps may append elements and entries.
    for (size_t i = 0; i < _elements.size(); ++i) {
        Element* element = _elements[i].get();
        if (element->live == 0 || element->paused) {
            continue;
        }
        // Held here so that a step removing the node's last action (or the
        // node itself) cannot free it under the remaining steps.
        Node* target = element->target;
        target->retain();
        // Paused is re-read before each step, so an action that pauses its own node skips that
        // node's remaining actions this frame.
        for (size_t j = 0; j < element->entries.size() && !element->paused; ++j) {
            Action* action = element->entries[j].action;
            // A null entry was removed earlier in this pass. A serial at or above firstNewSerial
            // was added during it: with _nextSerial at 5 on entry, an action added from a step
            // gets 5 and waits for the next update.
            if (!action || element->entries[j].serial >= firstNewSerial) {
                continue;
            }
            action->retain();
            if (action->getTarget()) {
                action->step(dt);
            }
            // Detached only if the entry still holds this action, since the step may already have
            // removed it, and the action has stopped or finished.
            if (element->entries[j].action == action && (!action->getTarget() || action->isDone())) {
                detach(element, j);
            }
            action->release();
        }
        target->release();
    }
    _updating = false;
    // Deferred removals are applied only now that no index loop is running.
    compact();
}

void ActionManager::compact()
{
    for (auto& element : _elements) {
        auto& entries = element->entries;
        entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.action; }),
                      entries.end());
        // The map entry goes before the element is destroyed below, so the map never points at a
        // freed element.
        if (element->live == 0) {
            _byTarget.erase(element->target);
        }
    }
    _elements.erase(std::remove_if(_elements.begin(), _elements.end(),
                                   [](const std::unique_ptr<Element>& e) { return e->live == 0; }),
                    _elements.end());
}

}  // namespace cocos2d
