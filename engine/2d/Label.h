#pragma once

#include <memory>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "renderer/FontResolver.h"

namespace cocos2d {

class TextLayout;

// Text drawn with a TrueType font. The content size is measured from the
// text: without dimensions, the widest line's advance by the number of lines
// times the line height; with a width, the text wraps at it (Chinese between
// any two characters, Latin at spaces, never before closing punctuation,
// which takes the character before it along); with a height too, the text is
// aligned inside the box, which grows when the text needs more room. The text
// is white times the label's displayed colour, so setColor tints it; colour
// and opacity cascade to the label's children. Characters the font lacks come
// from another installed font; malformed UTF-8 is dropped, never fatal.
class Label : public Node {
public:
    static Label* create();
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions = Size::ZERO,
                         TextHAlignment hAlignment = TextHAlignment::LEFT,
                         TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize, const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    // `fontFile` is a font file (resolved through FileUtils); when it cannot
    // be opened the name is resolved as a family instead.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);

    Label();
    ~Label() override;

    bool init() override;
    bool initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment);
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // Number of characters shown.
    int getStringLength() const;

    void setDimensions(float width, float height);
    void setDimensions(const Size& dimensions) { setDimensions(dimensions.width, dimensions.height); }
    const Size& getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    float getWidth() const { return _dimensions.width; }
    void setHeight(float height) { setDimensions(_dimensions.width, height); }
    float getHeight() const { return _dimensions.height; }
    void setMaxLineWidth(float width) { setWidth(width); }

    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v);

    void setSystemFontSize(float size);
    float getSystemFontSize() const { return _fontSize; }
    void setSystemFontName(const std::string& name);
    const std::string& getSystemFontName() const { return _fontName; }
    // A font file for this label (see createWithTTF).
    void setTTFFile(const std::string& fontFile);
    bool isTTF() const { return _isTTF; }

    // Multiplies the node colour: the drawn text is textColor x displayed colour.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }

    // Height of one line of the label's font.
    float getLineHeight() const;
    // The lines as drawn: the text cut at its line breaks and where it wraps
    // (a wrapped line loses the spaces hanging past its end).
    std::vector<std::string> getLines() const;
    // The part of the content the glyphs cover, in the label's own space
    // (y up); an empty rectangle when nothing is drawn.
    Rect getInkRect() const;

    void draw(Renderer* renderer, const DrawContext& context) override;

protected:
    // Lays the text out again (from the shared cache) and updates the content size.
    void updateContent();
    void resolveFont();
    // Shared by every init: a subclass's init() may call initWithSystemFont.
    bool initLabel();

    std::string _text;
    std::string _fontName;
    float _fontSize = 12;
    bool _isTTF = false;
    Size _dimensions;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    Color4B _textColor = Color4B(255, 255, 255, 255);
    FontFace _face;
    std::shared_ptr<TextLayout> _layout;

private:
    // `font` is a TrueType file when `isTTF`, else an installed font's name.
    bool initWithFont(const std::string& text, const std::string& font, bool isTTF, float fontSize,
                      const Size& dimensions, TextHAlignment hAlignment,
                      TextVAlignment vAlignment);
    void changeFont(const std::string& font, bool isTTF);
};

}  // namespace cocos2d
