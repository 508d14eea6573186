#pragma once

#include <string>

#include "base/Ref.h"

namespace cocos2d {

class Node;

// Base of every listener. A scene-graph listener lives only while its node is
// running (it is paused otherwise); a disabled listener is skipped.
class EventListener : public Ref {
public:
    enum class Type { UNKNOWN, TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, MOUSE, ACCELERATION, CUSTOM };

    ~EventListener() override = default;

    Type getType() const { return _type; }
    virtual bool checkAvailable() = 0;
    virtual EventListener* clone() = 0;

    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }

    // Bookkeeping of the dispatcher.
    bool isRegistered() const { return _isRegistered; }
    void setRegistered(bool registered) { _isRegistered = registered; }
    bool isPaused() const { return _paused; }
    void setPaused(bool paused) { _paused = paused; }
    Node* getAssociatedNode() const { return _node; }
    void setAssociatedNode(Node* node) { _node = node; }
    int getFixedPriority() const { return _fixedPriority; }
    void setFixedPriority(int priority) { _fixedPriority = priority; }

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    Type _type;
    bool _isEnabled = true;
    bool _isRegistered = false;
    bool _paused = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
};

}  // namespace cocos2d
