/*
 * Builds sprite menu items from image file names. Each overload fills in what is missing with an
 * empty name or an empty callback and ends in initWithNormalImage. That method turns each
 * non-empty name into a Sprite and passes the three nodes to the sprite item's init. The file
 * setters give MenuItemSprite's image setters a freshly made Sprite, so the same replacement and
 * duplicate rules apply.
 */
#include "2d/MenuItemImage.h"

#include <new>

#include "2d/Sprite.h"
#include "base/AutoreleaseCreate.h"

namespace cocos2d {

MenuItemImage::MenuItemImage() = default;
MenuItemImage::~MenuItemImage() = default;

MenuItemImage* MenuItemImage::create()
{
    MenuItemImage* item = new (std::nothrow) MenuItemImage();
    // The plain create runs init(), which makes an item with no images at all.
    return autoreleaseIfInit(item, item && item->init());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage)
{
    // No disabled image, so a disabled item keeps showing its normal picture.
    return create(normalImage, selectedImage, std::string(), ccMenuCallback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage)
{
    return create(normalImage, selectedImage, disabledImage, ccMenuCallback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const ccMenuCallback& callback)
{
    return create(normalImage, selectedImage, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const ccMenuCallback& callback)
{
    MenuItemImage* item = new (std::nothrow) MenuItemImage();
    return autoreleaseIfInit(item,
                             item && item->initWithNormalImage(
                                 normalImage, selectedImage, disabledImage, callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     Ref* target, SEL_MenuHandler selector)
{
    // First builds with an empty callback, then installs the target. A null target or selector
    // leaves the item with no callback.
    MenuItemImage* item = create(normalImage, selectedImage, std::string(), ccMenuCallback());
    if (item) {
        item->setTarget(target, selector);
    }
    return item;
}

bool MenuItemImage::init()
{
    // All names are empty, so every image is null and the content size stays as it was.
    return initWithNormalImage(std::string(), std::string(), std::string(), ccMenuCallback());
}

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, const ccMenuCallback& callback)
{
    // A missing file gives an empty sprite (with a log line), never a null one.
    Node* normal = normalImage.empty() ? nullptr : Sprite::create(normalImage);
    Node* selected = selectedImage.empty() ? nullptr : Sprite::create(selectedImage);
    Node* disabled = disabledImage.empty() ? nullptr : Sprite::create(disabledImage);
    return initWithNormalSprite(normal, selected, disabled, callback);
}

void MenuItemImage::setNormalImageFile(const std::string& file)
{
    // Unlike initWithNormalImage, an empty name is not checked here; it goes straight to
    // Sprite::create.
    setNormalImage(Sprite::create(file));
}

void MenuItemImage::setSelectedImageFile(const std::string& file)
{
    setSelectedImage(Sprite::create(file));
}

void MenuItemImage::setDisabledImageFile(const std::string& file)
{
    setDisabledImage(Sprite::create(file));
}

}  // namespace cocos2d
