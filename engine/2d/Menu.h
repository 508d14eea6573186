#pragma once

#include "2d/Layer.h"
#include "2d/MenuItem.h"

namespace cocos2d {

class EventListenerTouchOneByOne;

// Holds menu items and presses them. It registers its own swallowing
// listener at its node's scene-graph priority and claims a touch only when it
// is enabled, visible with every ancestor visible, not already tracking one,
// and a visible enabled item is under the touch (tested in the item's own
// space, top-most item first).
class Menu : public Layer {
public:
    enum class State { WAITING, TRACKING_TOUCH };

    static Menu* create();
    // Items up to a terminating nullptr.
    static Menu* create(MenuItem* item, ...);
    static Menu* createWithArray(const Vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);

    bool init() override;
    virtual bool initWithArray(const Vector<MenuItem*>& items);

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    State getState() const { return _state; }
    MenuItem* getSelectedItem() const { return _selectedItem; }

    Menu();
    ~Menu() override;

protected:
    MenuItem* getItemForTouch(Touch* touch);

    bool _enabled = true;
    State _state = State::WAITING;
    MenuItem* _selectedItem = nullptr;

private:
    // Unselects the current item, then selects `item` (may be null).
    void changeSelection(MenuItem* item);
    // Ends a tracked touch: the selected item is unselected and, when the
    // touch ended on it, activated.
    void endTracking(bool activate);
};

}  // namespace cocos2d
