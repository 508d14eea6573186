/*
 * Runs a two-state touch machine over menu items added as children in order. initWithArray
 * registers a swallowing listener that forwards to the onTouch methods. onTouchBegan picks the
 * top-most hit item and starts tracking, and onTouchMoved moves the highlight between items. End
 * or cancel return to WAITING, but only an ended touch activates. onExit and the removal overrides
 * clear _selectedItem and _state, which the handlers share.
 */
#include "2d/Menu.h"

#include <cstdarg>
#include <new>

#include "base/AutoreleaseCreate.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerTouchOneByOne.h"
#include "base/Touch.h"

namespace cocos2d {

Menu::Menu()
{
    // Colour and opacity set on the menu reach its items.
    _cascadeColorEnabled = true;
    _cascadeOpacityEnabled = true;
}

Menu::~Menu() = default;

Menu* Menu::create()
{
    return createWithArray(Vector<MenuItem*>());
}

Menu* Menu::create(MenuItem* item, ...)
{
    Vector<MenuItem*> items;
    va_list args;
    va_start(args, item);
    // Collects arguments until the first null, so the caller must end the list with nullptr; any
    // item after an earlier null is never read.
    for (MenuItem* current = item; current; current = va_arg(args, MenuItem*)) {
        items.pushBack(current);
    }
    va_end(args);
    return createWithArray(items);
}

Menu* Menu::createWithItem(MenuItem* item)
{
    Vector<MenuItem*> items;
    if (item) {
        items.pushBack(item);
    }
    return createWithArray(items);
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& items)
{
    Menu* menu = new (std::nothrow) Menu();
    return autoreleaseIfInit(menu, menu && menu->initWithArray(items));
}

bool Menu::init()
{
    return initWithArray(Vector<MenuItem*>());
}

bool Menu::initWithArray(const Vector<MenuItem*>& items)
{
    if (!Layer::init()) {
        return false;
    }
    _enabled = true;
    Size win = Director::getInstance()->getWinSize();
    // With the anchor ignored, this puts the menu's origin at the window centre, and the align
    // methods place items around that origin.
    setPosition(Vec2(win.width / 2, win.height / 2));
    // Each item gets the next z order, so later items draw above earlier ones and are hit-tested
    // first.
    int z = 0;
    for (MenuItem* item : items) {
        addChild(item, z);
        ++z;
    }
    _selectedItem = nullptr;
    _state = State::WAITING;

    auto* listener = EventListenerTouchOneByOne::create();
    // A claimed touch goes no further to listeners below this one.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

MenuItem* Menu::getItemForTouch(Touch* touch)
{
    const Vec2 location = touch->getLocation();
    // Sorting first makes the child order match the drawing order that the reverse walk relies on.
    sortAllChildren();
    const auto& children = _children.data();
    // Top-most first: the reverse of the drawing order.
    for (size_t i = children.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(children[i]);
        if (!item || !item->isVisible() || !item->isEnabled()) {
            continue;
        }
        // In the item's own space, so its scale and rotation count. An empty
        // item (its picture is missing) is never hit.
        const Rect area = item->rect();
        if (area.size.width <= 0 || area.size.height <= 0) {
            continue;
        }
        Vec2 local = item->convertToNodeSpace(location);
        if (area.containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event* /*event*/)
{
    if (_state != State::WAITING || !_visible || !_enabled) {
        return false;
    }
    // A hidden ancestor makes the menu unseen even when its own flag says visible.
    for (Node* ancestor = _parent; ancestor; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible()) {
            return false;
        }
    }
    _selectedItem = getItemForTouch(touch);
    if (!_selectedItem) {
        return false;
    }
    _state = State::TRACKING_TOUCH;
    _selectedItem->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event* /*event*/)
{
    if (_state != State::TRACKING_TOUCH) {
        return;
    }
    MenuItem* current = getItemForTouch(touch);
    // Moving off every item returns null, which deselects the old item without selecting another.
    if (current != _selectedItem) {
        changeSelection(current);
    }
}

void Menu::onTouchEnded(Touch* /*touch*/, Event* /*event*/)
{
    endTracking(true);
}

void Menu::onTouchCancelled(Touch* /*touch*/, Event* /*event*/)
{
    endTracking(false);
}

void Menu::changeSelection(MenuItem* item)
{
    if (_selectedItem) {
        _selectedItem->unselected();
    }
    _selectedItem = item;
    if (_selectedItem) {
        _selectedItem->selected();
    }
}

void Menu::endTracking(bool activate)
{
    if (_state != State::TRACKING_TOUCH) {
        return;
    }
    // The callback may remove the item, this menu and their ancestors.
    retain();
    // The state is reset before the item's callbacks run, so the menu is no longer tracking if a
    // callback reaches back into it.
    MenuItem* item = _selectedItem;
    _selectedItem = nullptr;
    _state = State::WAITING;
    if (item) {
        // Keeps the item alive until both unselected and activate have returned.
        item->retain();
        item->unselected();
        if (activate) {
            item->activate();
        }
        item->release();
    }
    release();
}

void Menu::onExit()
{
    // A menu leaving the stage mid-touch drops its selection.
    if (_state == State::TRACKING_TOUCH) {
        changeSelection(nullptr);
        _state = State::WAITING;
    }
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup)
{
    // Forgetting the removed item leaves no pointer to a child that may be freed; a tracked touch
    // then ends with no item to activate.
    if (child == _selectedItem) {
        _selectedItem = nullptr;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup)
{
    _selectedItem = nullptr;
    _state = State::WAITING;
    Layer::removeAllChildrenWithCleanup(cleanup);
}

void Menu::alignItemsVertically()
{
    alignItemsVerticallyWithPadding(5.0f);
}

void Menu::alignItemsVerticallyWithPadding(float padding)
{
    // Starting at -padding drops the gap after the last item. Heights 20, 30 and 20 with padding 5
    // give a total of 80, and centres at y = 30, 0 and -30.
    float height = -padding;
    for (Node* child : _children) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    float y = height / 2.0f;
    for (Node* child : _children) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h / 2.0f));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally()
{
    alignItemsHorizontallyWithPadding(5.0f);
}

void Menu::alignItemsHorizontallyWithPadding(float padding)
{
    float width = -padding;
    for (Node* child : _children) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    // Widths 40 and 60 with padding 10 give a total of 110, so the first centre is at -35 and the
    // second at 25.
    float x = -width / 2.0f;
    for (Node* child : _children) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2.0f, 0));
        x += w + padding;
    }
}

}  // namespace cocos2d
