/*
 * Menu item that shows any node as its label and animates its scale while held. selected() and
 * unselected() run a tagged ScaleTo towards 1.2 times the saved scale or back to it. activate()
 * stops all actions, restores the saved scale and then calls the callback. setEnabled swaps the
 * label's colour for the disabled colour and back, remembering the colour in _colorBackup.
 */
#include "2d/MenuItemLabel.h"

#include <new>

#include "2d/Label.h"
#include "2d/ScaleTo.h"
#include "base/AutoreleaseCreate.h"

namespace cocos2d {

namespace {
// Tag of the zoom-while-held action.
const int kZoomActionTag = 0xc0c05002;
}  // namespace

MenuItemLabel::MenuItemLabel()
{
    // The item's colour and opacity carry into the label.
    _cascadeColorEnabled = true;
    _cascadeOpacityEnabled = true;
}

MenuItemLabel::~MenuItemLabel() = default;

MenuItemLabel* MenuItemLabel::create(Node* label)
{
    return create(label, ccMenuCallback());
}

MenuItemLabel* MenuItemLabel::create(Node* label, const ccMenuCallback& callback)
{
    MenuItemLabel* item = new (std::nothrow) MenuItemLabel();
    return autoreleaseIfInit(item, item && item->initWithLabel(label, callback));
}

MenuItemLabel* MenuItemLabel::create(Node* label, Ref* target, SEL_MenuHandler selector)
{
    MenuItemLabel* item = create(label, ccMenuCallback());
    if (item) {
        item->setTarget(target, selector);
    }
    return item;
}

bool MenuItemLabel::initWithLabel(Node* label, const ccMenuCallback& callback)
{
    if (!initWithCallback(callback)) {
        return false;
    }
    // Resets the zoom base and the colour backup in case the item is being initialised again.
    _originalScale = 1.0f;
    _colorBackup = Color3B::WHITE;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label)
{
    // Re-setting the same label is a no-op, so the label is not removed and then added again.
    if (label == _label) {
        return;
    }
    if (label) {
        // Held while it moves: its old parent may own the only reference.
        label->retain();
        if (label->getParent()) {
            label->removeFromParentAndCleanup(false);
        }
        // Added with the label's own z order and tag.
        addChild(label);
        label->release();
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(Vec2(0, 0));
        // The item takes the label's size, so the touch rect matches the text.
        setContentSize(label->getContentSize());
    }
    if (_label) {
        // The old label is removed with cleanup, which stops its actions and timers.
        removeChild(_label, true);
    }
    _label = label;
}

void MenuItemLabel::setString(const std::string& text)
{
    if (auto* label = dynamic_cast<Label*>(_label)) {
        label->setString(text);
        setContentSize(label->getContentSize());
    }
}

std::string MenuItemLabel::getString() const
{
    if (auto* label = dynamic_cast<Label*>(_label)) {
        return label->getString();
    }
    return std::string();
}

void MenuItemLabel::syncContentSize()
{
    // Only resizes when the sizes differ, so an unchanged label costs no redraw request.
    if (_label && _label->getContentSize() != _contentSize) {
        setContentSize(_label->getContentSize());
    }
}

Rect MenuItemLabel::rect()
{
    // The game may change the label's text after the item was made.
    syncContentSize();
    return MenuItem::rect();
}

void MenuItemLabel::activate()
{
    if (!_enabled) {
        return;
    }
    // The press zoom (and anything else running on the item) ends here, so
    // the callback starts from the scale the item had before the press.
    stopAllActions();
    setScale(_originalScale);
    MenuItem::activate();
}

void MenuItemLabel::selected()
{
    if (!_enabled) {
        return;
    }
    MenuItem::selected();
    // A press during a running zoom keeps the scale saved earlier. For example, if scale 1 was
    // saved and a second press comes while the item is at 1.1, the target stays 1.2 rather than
    // 1.32.
    if (Action* zoom = getActionByTag(kZoomActionTag)) {
        stopAction(zoom);
    } else {
        _originalScale = getScale();
    }
    Action* zoom = ScaleTo::create(0.1f, _originalScale * 1.2f);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::unselected()
{
    if (!_enabled) {
        return;
    }
    MenuItem::unselected();
    stopActionByTag(kZoomActionTag);
    // Scales back to the scale saved when the press started, not to 1.
    Action* zoom = ScaleTo::create(0.1f, _originalScale);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::setEnabled(bool enabled)
{
    // Without this early return, a second disable would save the grey colour as the backup and
    // re-enabling could never restore the real one.
    if (_enabled == enabled) {
        return;
    }
    if (_label) {
        if (!enabled) {
            _colorBackup = _label->getColor();
            _label->setColor(_disabledColor);
        } else {
            _label->setColor(_colorBackup);
        }
    }
    MenuItem::setEnabled(enabled);
}

}  // namespace cocos2d
