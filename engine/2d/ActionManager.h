#pragma once

#include <cstdint>
#include <memory>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace cocos2d {

class Action;
class Node;

// Runs the actions of every node, once per frame from the scheduler step.
// It retains each action it holds and each target that has actions, so a node
// stays alive while its actions run. Actions and targets may be removed (and
// added) from inside an action's step: removed ones are stepped no more,
// added ones start stepping at the next update.
class ActionManager : public Ref {
public:
    ActionManager() = default;
    ~ActionManager() override;

    // Starts the action on the target now (start values are fixed here).
    // paused: the target's actions wait until resumeTarget; ignored when the
    // target already has actions (they share one paused state).
    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // The first action with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    ssize_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // True while an unpaused target has an action (the next frame steps it).
    bool hasRunningActions() const;

    // Steps every action of every unpaused target, targets in the order they
    // got their first action, a target's actions in the order they started.
    void update(float dt);

private:
    struct Entry {
        Action* action;  // null once removed during an update
        uint64_t serial;
    };
    struct Element {
        Node* target = nullptr;
        std::vector<Entry> entries;
        size_t live = 0;  // entries with an action; the target is retained while > 0
        bool paused = false;
    };

    Element* findElement(const Node* target) const;
    void detach(Element* element, size_t index);
    void compact();

    std::vector<std::unique_ptr<Element>> _elements;
    std::unordered_map<const Node*, Element*> _byTarget;
    uint64_t _nextSerial = 1;
    bool _updating = false;
};

}  // namespace cocos2d
