#pragma once

#include "base/Ref.h"

namespace cocos2d {

class Node;

// Something dispatched to listeners.
class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, ACCELERATION, MOUSE, CUSTOM };

    explicit Event(Type type) : _type(type) {}

    Type getType() const { return _type; }
    // No listener after the current one gets this event.
    void stopPropagation() { _isStopped = true; }
    bool isStopped() const { return _isStopped; }
    // The node of the scene-graph listener being called (null for fixed ones).
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* target) { _currentTarget = target; }
    void resetStopped() { _isStopped = false; }

private:
    Type _type;
    bool _isStopped = false;
    Node* _currentTarget = nullptr;
};

}  // namespace cocos2d
