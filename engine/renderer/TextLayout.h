#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/ccTypes.h"
#include "renderer/FontResolver.h"

namespace cocos2d {

class Texture2D;

// What decides how a text looks, besides the text itself.
struct TextStyle {
    FontFace face;
    int size = 12;
    Size dimensions;
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
};

// A measured and broken text: its content size, line positions and, once
// drawn, its texture (white text on transparent, tinted when drawn). Layouts
// are immutable and shared through TextCache.
class TextLayout {
public:
    TextLayout(const std::string& text, const TextStyle& style);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    const Size& getContentSize() const { return _contentSize; }
    float getLineHeight() const { return _lineHeight; }
    int getLineCount() const { return int(_lines.size()); }
    int getGlyphCount() const { return int(_glyphs.size()); }
    // The characters drawn on line i (wrapped lines lose their hanging spaces).
    std::string getLineText(int i) const;
    // Where the glyphs put ink, from the content's top-left corner, y down,
    // cut to the content (nothing is drawn outside it); empty without ink.
    const Rect& getInkRect() const { return _inkRect; }
    // The text rendered on first call; null when nothing is visible.
    Texture2D* getTexture();
    // The bytes of pixels that texture holds once rendered (0 when nothing
    // is visible), whether it has been rendered yet or not.
    size_t getTextureBytes() const;

    // UTF-8 to code points; malformed sequences are dropped.
    static std::vector<char32_t> decodeUTF8(const std::string& text);
    static void appendUTF8(std::string& out, char32_t codepoint);

private:
    struct Glyph {
        char32_t codepoint;
        int face;     // index into _faces
        int advance;
    };
    struct Line {
        int begin;
        int end;      // one past the last glyph drawn on the line
        int width;
        int x;
        int y;        // top, counted down from the content's top edge
    };

    void layOut(const std::vector<char32_t>& codepoints);
    void breakParagraph(int begin, int end);
    void measureInk();
    void textureSize(int* width, int* height) const;
    Texture2D* render();

    TextStyle _style;
    std::vector<FontFace> _faces;  // [0] is the style's own face
    std::vector<Glyph> _glyphs;
    std::vector<Line> _lines;
    Size _contentSize;
    Rect _inkRect;
    float _lineHeight = 0;
    bool _hasInk = false;
    bool _rendered = false;
    Texture2D* _texture = nullptr;
};

}  // namespace cocos2d
