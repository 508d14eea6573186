#pragma once

#include <functional>

#include "2d/Node.h"

namespace cocos2d {

typedef std::function<void(Ref*)> ccMenuCallback;

// Something a Menu can press. The callback gets the item as sender.
class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(const ccMenuCallback& callback);
    static MenuItem* create(Ref* target, SEL_MenuHandler selector);

    bool initWithCallback(const ccMenuCallback& callback);
    bool initWithTarget(Ref* target, SEL_MenuHandler selector);

    // Calls back (when enabled). The item is kept alive during the call.
    virtual void activate();
    // Pressed look on and off.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return _selected; }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

    void setCallback(const ccMenuCallback& callback);
    void setTarget(Ref* target, SEL_MenuHandler selector);

    // The area a touch must hit, in the item's own space.
    virtual Rect rect();

    void onExit() override;

    MenuItem();
    ~MenuItem() override;

protected:
    bool _selected = false;
    bool _enabled = true;
    ccMenuCallback _callback;
};

}  // namespace cocos2d
