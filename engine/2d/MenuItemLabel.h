#pragma once

#include <string>

#include "2d/MenuItem.h"

namespace cocos2d {

// An item showing a label. While held it zooms to 1.2 times its scale; on
// release it stops its actions and gets its scale back before calling back.
// Disabling the item greys its label.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label);
    static MenuItemLabel* create(Node* label, const ccMenuCallback& callback);
    static MenuItemLabel* create(Node* label, Ref* target, SEL_MenuHandler selector);

    bool initWithLabel(Node* label, const ccMenuCallback& callback);

    Node* getLabel() const { return _label; }
    void setLabel(Node* label);
    // Sets the text of a Label and takes its new size.
    void setString(const std::string& text);
    std::string getString() const;

    const Color3B& getDisabledColor() const { return _disabledColor; }
    void setDisabledColor(const Color3B& color) { _disabledColor = color; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    Rect rect() override;

    MenuItemLabel();
    ~MenuItemLabel() override;

private:
    void syncContentSize();

    Node* _label = nullptr;
    Color3B _colorBackup = Color3B::WHITE;
    Color3B _disabledColor = Color3B(126, 126, 126);
    float _originalScale = 1.0f;
};

}  // namespace cocos2d
