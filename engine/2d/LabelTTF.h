#pragma once

#include "2d/Label.h"

namespace cocos2d {

// The TrueType label under its older name; centred by default.
class LabelTTF : public Label {
public:
    static LabelTTF* create();
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions = Size::ZERO,
                            TextHAlignment hAlignment = TextHAlignment::CENTER,
                            TextVAlignment vAlignment = TextVAlignment::TOP);

    void setFontSize(float size) { setSystemFontSize(size); }
    float getFontSize() const { return getSystemFontSize(); }
    void setFontName(const std::string& name) { setSystemFontName(name); }
    const std::string& getFontName() const { return getSystemFontName(); }

};

}  // namespace cocos2d
