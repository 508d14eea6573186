/*
 * Menu item drawn by up to three child nodes: normal, selected and disabled. replaceImage moves a
 * node under the item with its slot's tag, and it removes and cleans up the node it replaces. Each
 * setter refuses a node that already fills another slot. Every change to the flags or the images
 * ends in updateImagesVisibility, which leaves exactly one present image visible.
 */
#include "2d/MenuItemSprite.h"

#include <new>

#include "base/AutoreleaseCreate.h"
#include "base/ccLog.h"

namespace cocos2d {

namespace {
// Child tags that mark which slot an image fills.
const int kNormalTag = 0x1;
const int kSelectedTag = 0x2;
const int kDisableTag = 0x3;
}  // namespace

MenuItemSprite::MenuItemSprite()
{
    // Images take the item's colour and opacity.
    _cascadeColorEnabled = true;
    _cascadeOpacityEnabled = true;
}

MenuItemSprite::~MenuItemSprite() = default;

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite)
{
    return create(normalSprite, selectedSprite, disabledSprite, ccMenuCallback());
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, const ccMenuCallback& callback)
{
    return create(normalSprite, selectedSprite, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                       const ccMenuCallback& callback)
{
    MenuItemSprite* item = new (std::nothrow) MenuItemSprite();
    return autoreleaseIfInit(item,
                             item && item->initWithNormalSprite(
                                 normalSprite, selectedSprite, disabledSprite, callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Ref* target,
                                       SEL_MenuHandler selector)
{
    return create(normalSprite, selectedSprite, nullptr, target, selector);
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                       Ref* target, SEL_MenuHandler selector)
{
    MenuItemSprite* item = create(normalSprite, selectedSprite, disabledSprite, ccMenuCallback());
    if (item) {
        item->setTarget(target, selector);
    }
    return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                          const ccMenuCallback& callback)
{
    if (!initWithCallback(callback)) {
        return false;
    }
    setNormalImage(normalSprite);
    setSelectedImage(selectedSprite);
    setDisabledImage(disabledSprite);
    // The content size comes from the normal image. Without one, the size is left unchanged.
    if (_normalImage) {
        setContentSize(_normalImage->getContentSize());
    }
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag)
{
    // Same node again: nothing changes and the node is not cleaned up.
    if (image == slot) {
        return;
    }
    if (image) {
        // Held while it moves: its old parent may own the only reference.
        image->retain();
        // A node that is already this item's child stays where it is, keeping its current tag and
        // z order. Only a node with another parent is moved.
        if (image->getParent() && image->getParent() != this) {
            image->removeFromParentAndCleanup(false);
        }
        if (!image->getParent()) {
            addChild(image, 0, tag);
        }
        image->release();
        // Images are laid out from the item's lower left corner, so they line up with rect().
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
    }
    if (slot) {
        // The replaced image is removed with cleanup. Passing null just empties the slot.
        removeChild(slot, true);
    }
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image)
{
    // One node cannot fill two slots because it has one parent and one visibility flag. A refused
    // normal image is logged and leaves the old one in place.
    if (image && (image == _selectedImage || image == _disabledImage)) {
        log("MenuItemSprite: one node cannot be two of an item's images");
        return;
    }
    replaceImage(_normalImage, image, kNormalTag);
    if (_normalImage) {
        setContentSize(_normalImage->getContentSize());
    }
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image)
{
    // Silently refused, so the item keeps its previous selected image and shows no change while
    // held.
    if (image && (image == _normalImage || image == _disabledImage)) {
        // The same node as the normal picture: no pressed look.
        return;
    }
    replaceImage(_selectedImage, image, kSelectedTag);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image)
{
    // A refused disabled image means the normal picture shows while disabled.
    if (image && (image == _normalImage || image == _selectedImage)) {
        return;
    }
    replaceImage(_disabledImage, image, kDisableTag);
    updateImagesVisibility();
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    // A repeated call to the same state does no work.
    if (_enabled != enabled) {
        MenuItem::setEnabled(enabled);
        updateImagesVisibility();
    }
}

Rect MenuItemSprite::rect()
{
    // The normal picture may change size (frame animation).
    if (_normalImage && _normalImage->getContentSize() != _contentSize) {
        // Picks up size changes of the normal image, for example a new sprite frame, before the
        // rect is computed.
        setContentSize(_normalImage->getContentSize());
    }
    return MenuItem::rect();
}

void MenuItemSprite::updateImagesVisibility()
{
    // Disabled shows the disabled image if present, else the normal one. Enabled and selected
    // shows the selected image if present. Everything else shows the normal image. For example, a
    // disabled and selected item with no disabled image shows the normal one.
    Node* shown = _normalImage;
    if (!_enabled) {
        if (_disabledImage) {
            shown = _disabledImage;
        }
    } else if (_selected && _selectedImage) {
        shown = _selectedImage;
    }
    // With no normal image and no other match, shown is null and every present image is hidden.
    if (_normalImage) {
        _normalImage->setVisible(shown == _normalImage);
    }
    if (_selectedImage) {
        _selectedImage->setVisible(shown == _selectedImage);
    }
    if (_disabledImage) {
        _disabledImage->setVisible(shown == _disabledImage);
    }
}

}  // namespace cocos2d
