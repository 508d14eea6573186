/*
 * Image-file flavour of MenuItemSprite: the same pressed, disabled and size behaviour, with the
 * pictures given as file names and loaded as Sprites.
 */
#pragma once

#include <string>

#include "2d/MenuItemSprite.h"

namespace cocos2d {

// A sprite item from picture files; a missing file gives an empty image.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage);
    // With an empty disabledImage name, the item falls back to the normal picture while disabled.
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const ccMenuCallback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const ccMenuCallback& callback);
    // The target and selector form is turned into a callback after creation, through setTarget.
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 Ref* target, SEL_MenuHandler selector);

    // Overrides the node init so that a plain create() yields an item with no images.
    bool init() override;
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, const ccMenuCallback& callback);

    void setNormalImageFile(const std::string& file);
    void setSelectedImageFile(const std::string& file);
    void setDisabledImageFile(const std::string& file);

    MenuItemImage();
    ~MenuItemImage() override;
};

}  // namespace cocos2d
