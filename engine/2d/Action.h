#pragma once

#include "base/Ref.h"

namespace cocos2d {

class Node;

// Something that changes a node over time. The action manager starts an
// action on its target when it is added, steps it every frame while the target
// runs, and stops and drops it once it is done.
class Action : public Ref {
public:
    static const int INVALID_TAG = -1;

    // A fresh copy that has not been started.
    virtual Action* clone() const = 0;
    // The action that undoes this one, or null where there is no natural one.
    virtual Action* reverse() const = 0;

    virtual bool isDone() const;
    // Fixes the start values from the target's current state.
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is removed; afterwards it has no target.
    virtual void stop();
    // dt: game seconds since the previous step.
    virtual void step(float dt);
    // t: progress from 0 to 1 (eases may go slightly past either end).
    virtual void update(float t);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setOriginalTarget(Node* target) { _originalTarget = target; }

    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    // The node the manager files this action under; kept after stop().
    Node* _originalTarget = nullptr;
    // The node being changed; null when the action is not running.
    Node* _target = nullptr;
    int _tag = INVALID_TAG;
};

}  // namespace cocos2d
