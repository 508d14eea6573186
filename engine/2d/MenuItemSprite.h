#pragma once

#include "2d/MenuItem.h"

namespace cocos2d {

// An item drawn by images: the normal one, the pressed one while held (when
// given) and the disabled one (when given; else the normal one). The content
// size follows the normal image.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite = nullptr);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, const ccMenuCallback& callback);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                  const ccMenuCallback& callback);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Ref* target,
                                  SEL_MenuHandler selector);
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                  Ref* target, SEL_MenuHandler selector);

    bool initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                              const ccMenuCallback& callback);

    Node* getNormalImage() const { return _normalImage; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabledImage; }
    void setNormalImage(Node* image);
    // The very node already used as the normal image is ignored here: it
    // cannot be shown twice, so such an item has no pressed look.
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    Rect rect() override;

    MenuItemSprite();
    ~MenuItemSprite() override;

protected:
    void updateImagesVisibility();
    void replaceImage(Node*& slot, Node* image, int tag);

    Node* _normalImage = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};

}  // namespace cocos2d
