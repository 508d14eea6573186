/*
 * Creates LabelTTF objects with the same autorelease-on-successful-init pattern as Label; the text
 * factory goes through initWithSystemFont, so the name is treated as an installed font's name.
 */
#include "2d/LabelTTF.h"

#include <new>

#include "base/AutoreleaseCreate.h"

namespace cocos2d {

LabelTTF* LabelTTF::create()
{
    auto* label = new (std::nothrow) LabelTTF();
    return autoreleaseIfInit(label, label && label->init());
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment,
                           TextVAlignment vAlignment)
{
    auto* label = new (std::nothrow) LabelTTF();
    return autoreleaseIfInit(label,
                             label && label->initWithSystemFont(
                                 text, fontName, fontSize, dimensions, hAlignment, vAlignment));
}

}  // namespace cocos2d
