/*
 * Menu item base: holds the press callback and the enabled and selected flags that the subclasses
 * read to draw themselves. Every create overload builds with nothrow new, then runs an init that
 * stores a callback or a target and selector pair. A menu calls activate() once a press is
 * released.
 */
#include "2d/MenuItem.h"

#include <new>

#include "base/AutoreleaseCreate.h"

namespace cocos2d {

MenuItem::MenuItem()
{
    // Centres the item on its position, unlike the node default.
    _anchorPoint = Vec2(0.5f, 0.5f);
}

MenuItem::~MenuItem() = default;

MenuItem* MenuItem::create()
{
    return create(ccMenuCallback());
}

MenuItem* MenuItem::create(const ccMenuCallback& callback)
{
    MenuItem* item = new (std::nothrow) MenuItem();
    return autoreleaseIfInit(item, item && item->initWithCallback(callback));
}

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector)
{
    MenuItem* item = new (std::nothrow) MenuItem();
    return autoreleaseIfInit(item, item && item->initWithTarget(target, selector));
}

bool MenuItem::initWithCallback(const ccMenuCallback& callback)
{
    _callback = callback;
    _enabled = true;
    _selected = false;
    return true;
}

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector)
{
    setTarget(target, selector);
    _enabled = true;
    _selected = false;
    return true;
}

void MenuItem::setCallback(const ccMenuCallback& callback)
{
    _callback = callback;
}

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector)
{
    if (target && selector) {
        // The lambda captures the raw target pointer and takes no reference on it. A null target
        // or null selector clears the callback, so activate() does nothing.
        _callback = [target, selector](Ref* sender) { (target->*selector)(sender); };
    } else {
        _callback = nullptr;
    }
}

void MenuItem::activate()
{
    if (!_enabled || !_callback) {
        return;
    }
    // The callback may remove this item (and its menu) from the scene.
    retain();
    // Works on a copy, so a callback that replaces or clears _callback on this item does not
    // destroy the function that is still running.
    ccMenuCallback callback = _callback;
    callback(this);
    release();
}

void MenuItem::selected()
{
    _selected = true;
}

void MenuItem::unselected()
{
    _selected = false;
}

void MenuItem::setEnabled(bool enabled)
{
    _enabled = enabled;
}

Rect MenuItem::rect()
{
    // Origin at the item's lower left corner, sized to the content size and ignoring scale and
    // rotation, because touches are compared in the item's own space.
    return Rect(0, 0, _contentSize.width, _contentSize.height);
}

void MenuItem::onExit()
{
    // An item that leaves the stage while held loses its pressed look.
    if (_selected) {
        unselected();
    }
    Node::onExit();
}

}  // namespace cocos2d
