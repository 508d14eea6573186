/*
 * Builds text nodes whose size and picture come from a cached text layout. Every factory and init
 * runs through initLabel, which sets the centre anchor and cascading. After that, resolveFont
 * picks a font face and updateContent lays the text out and takes the content size from it. Each
 * setter calls updateContent only when its value really changes, and font changes resolve the face
 * again first. draw hangs the layout's texture from the content's top edge, tinted by the text
 * colour times the displayed colour and opacity.
 */
#include "2d/Label.h"

#include <cmath>
#include <new>

#include "base/AutoreleaseCreate.h"
#include "base/ccLog.h"
#include "platform/FileUtils.h"
#include "renderer/FontCache.h"
#include "renderer/Renderer.h"
#include "renderer/TextCache.h"
#include "renderer/TextLayout.h"
#include "renderer/Texture2D.h"

namespace cocos2d {

Label* Label::create()
{
    auto* label = new (std::nothrow) Label();
    return autoreleaseIfInit(label, label && label->init());
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize,
                     const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    return createWithSystemFont(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                   float fontSize, const Size& dimensions,
                                   TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    auto* label = new (std::nothrow) Label();
    return autoreleaseIfInit(label,
                             label && label->initWithSystemFont(
                                 text, fontName, fontSize, dimensions, hAlignment, vAlignment));
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment)
{
    auto* label = new (std::nothrow) Label();
    return autoreleaseIfInit(label,
                             label && label->initWithTTF(
                                 text, fontFile, fontSize, dimensions, hAlignment, vAlignment));
}

Label::Label() = default;

Label::~Label() = default;

bool Label::init()
{
    return initLabel();
}

bool Label::initLabel()
{
    if (!Node::init()) {
        return false;
    }
    // With a centre anchor, the position is the middle of the text.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Colour set on the first character of a wrapped title reaches every
    // character attached to it.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // resolveFont must run first, because updateContent builds its style from _face.
    resolveFont();
    updateContent();
    return true;
}

bool Label::initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                               const Size& dimensions, TextHAlignment hAlignment,
                               TextVAlignment vAlignment)
{
    return initWithFont(text, fontName, false, fontSize, dimensions, hAlignment, vAlignment);
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment,
                        TextVAlignment vAlignment)
{
    return initWithFont(text, fontFile, true, fontSize, dimensions, hAlignment, vAlignment);
}

bool Label::initWithFont(const std::string& text, const std::string& font, bool isTTF,
                         float fontSize, const Size& dimensions, TextHAlignment hAlignment,
                         TextVAlignment vAlignment)
{
    // The fields are filled before initLabel, which resolves the font and lays out the text from
    // them.
    _text = text;
    _fontName = font;
    _fontSize = fontSize;
    _isTTF = isTTF;
    _dimensions = dimensions;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    return initLabel();
}

void Label::resolveFont()
{
    if (_isTTF) {
        FileUtils* files = FileUtils::getInstance();
        // A TTF file that exists and loads through the font cache becomes the face; a missing or
        // unloadable file falls back to resolving the name like an installed font.
        if (files->isFileExist(_fontName)) {
            FontFace face{files->fullPathForFilename(_fontName), 0};
            if (FontCache::getInstance()->get(face, 12)) {
                _face = face;
                return;
            }
        } else {
            log("font file \"%s\" not found; using an installed font", _fontName.c_str());
        }
    }
    _face = FontResolver::getInstance()->resolve(_fontName);
}

void Label::updateContent()
{
    TextStyle style;
    style.face = _face;
    // The size is rounded to a whole number of at least 1: 11.6 gives 12 and 0.3 gives 1.
    style.size = std::max(1, int(std::lround(_fontSize)));
    // Negative dimensions count as 0.
    style.dimensions = Size(std::max(0.0f, _dimensions.width), std::max(0.0f, _dimensions.height));
    style.hAlignment = _hAlignment;
    style.vAlignment = _vAlignment;
    _layout = TextCache::getInstance()->layout(_text, style);
    drawnChanged();
    setContentSize(_layout->getContentSize());
}

void Label::setString(const std::string& text)
{
    // Unchanged text skips the layout pass; the other setters make the same check.
    if (text != _text) {
        _text = text;
        updateContent();
    }
}

int Label::getStringLength() const
{
    // Counts the decoded characters, not the bytes of the UTF-8 string.
    return int(TextLayout::decodeUTF8(_text).size());
}

void Label::setDimensions(float width, float height)
{
    if (width != _dimensions.width || height != _dimensions.height) {
        _dimensions = Size(width, height);
        updateContent();
    }
}

void Label::setHorizontalAlignment(TextHAlignment alignment)
{
    if (alignment != _hAlignment) {
        _hAlignment = alignment;
        updateContent();
    }
}

void Label::setVerticalAlignment(TextVAlignment alignment)
{
    if (alignment != _vAlignment) {
        _vAlignment = alignment;
        updateContent();
    }
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v)
{
    if (h != _hAlignment || v != _vAlignment) {
        _hAlignment = h;
        _vAlignment = v;
        updateContent();
    }
}

void Label::setSystemFontSize(float size)
{
    if (size != _fontSize) {
        _fontSize = size;
        updateContent();
    }
}

void Label::setSystemFontName(const std::string& name)
{
    changeFont(name, false);
}

void Label::setTTFFile(const std::string& fontFile)
{
    changeFont(fontFile, true);
}

void Label::changeFont(const std::string& font, bool isTTF)
{
    // Switching between file and installed font while keeping the same string still counts as a
    // change.
    if (font != _fontName || isTTF != _isTTF) {
        _fontName = font;
        _isTTF = isTTF;
        resolveFont();
        updateContent();
    }
}

void Label::setTextColor(const Color4B& color)
{
    assignDrawn(_textColor, color);
}

float Label::getLineHeight() const
{
    // 0 before any layout exists.
    return _layout ? _layout->getLineHeight() : 0.0f;
}

std::vector<std::string> Label::getLines() const
{
    std::vector<std::string> lines;
    if (_layout) {
        for (int i = 0; i < _layout->getLineCount(); ++i) lines.push_back(_layout->getLineText(i));
    }
    return lines;
}

Rect Label::getInkRect() const
{
    if (!_layout) {
        return Rect();
    }
    const Rect& ink = _layout->getInkRect();
    // The text hangs from the content's top edge (see draw).
    const float textTop = _contentSize.height;
    // Flips the layout's ink rectangle into y-up space against the top edge: with content height
    // 40, ink y 5 and height 20, the result starts at y 15.
    return Rect(ink.origin.x, textTop - ink.origin.y - ink.size.height, ink.size.width, ink.size.height);
}

void Label::draw(Renderer* renderer, const DrawContext& context)
{
    // Without a renderer, a layout or a texture there is nothing to draw.
    if (!renderer || !_layout) {
        return;
    }
    Texture2D* texture = _layout->getTexture();
    if (!texture) {
        return;
    }
    // With content height 50 and a 30-high texture, the lift is 20, so the top of the texture
    // meets the top of the content.
    const Size textureSize = texture->getContentSize();
    // The text texture hangs from the content's top edge.
    const AffineTransform lift =
        AffineTransformMake(1, 0, 0, 1, 0, _contentSize.height - textureSize.height);
    // Each channel is the text colour times the displayed colour over 255, in int arithmetic: 200
    // and 128 give 100.
    const Color3B color(uint8_t(context.color.r * _textColor.r / 255),
                        uint8_t(context.color.g * _textColor.g / 255),
                        uint8_t(context.color.b * _textColor.b / 255));
    const uint8_t opacity = uint8_t(context.opacity * _textColor.a / 255);
    renderer->drawTexture(texture, Rect(Vec2::ZERO, textureSize), textureSize,
                          AffineTransformConcat(lift, context.transform), color, opacity, false,
                          false);
}

}  // namespace cocos2d
