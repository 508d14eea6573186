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
    // The fill colour of the glyphs, multiplied with the node colour.
    void setFontFillColor(const Color3B& color, bool /*mustUpdateTexture*/ = true)
    {
        setTextColor(Color4B(color.r, color.g, color.b, 255));
    }

};

}  // namespace cocos2d
