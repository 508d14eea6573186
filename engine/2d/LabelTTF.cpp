#include "2d/LabelTTF.h"

#include <new>

namespace cocos2d {

LabelTTF* LabelTTF::create()
{
    auto* label = new (std::nothrow) LabelTTF();
    if (label && label->init()) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment,
                           TextVAlignment vAlignment)
{
    auto* label = new (std::nothrow) LabelTTF();
    if (label &&
        label->initWithSystemFont(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

}  // namespace cocos2d
