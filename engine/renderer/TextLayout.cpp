/*
 * Lays out a UTF-8 string in one style: it decodes the string to code points, picks for each the
 * first face that has its glyph, breaks paragraphs into lines that fit the box width, aligns the
 * lines in the box and measures the inked area. The texture is drawn on the first getTexture call,
 * with runs of glyphs that share a face blitted in white onto a transparent surface. _faces lists
 * each face in use, with index 0 the style's own face; each glyph records its face index and
 * advance. layOut, measureInk and render all walk the _lines that breakParagraph builds.
 */
#include "renderer/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "renderer/FontCache.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureBackend.h"

namespace cocos2d {

namespace {

bool isSpace(char32_t c)
{
    // U+3000 is the ideographic space.
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Chinese and other wide scripts may break between any two characters.
bool breaksAnywhere(char32_t c)
{
    // One threshold: every code point from U+1100 up may break on either side.
    return c >= 0x1100;
}

// Punctuation that never starts a line: it stays with what it closes.
bool isClosing(char32_t c)
{
    static const char32_t kClosing[] = {U'，', U'。', U'、', U'？', U'！', U'：', U'；', U'）', U'》', U'」', U'』',
                                        U'”', U'’', U'】', U'…', U',', U'.', U'?', U'!', U':', U';', U')', U']', U'}'};
    return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}

bool fontHasGlyph(TTF_Font* font, char32_t c)
{
    return TTF_GlyphIsProvided32(font, Uint32(c)) != 0;
}

// A glyph whose metrics cannot be read advances 0 and takes no width in its line.
int advanceOf(TTF_Font* font, char32_t c)
{
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, Uint32(c), &minx, &maxx, &miny, &maxy, &advance) != 0) {
        return 0;
    }
    return advance;
}

}  // namespace

std::vector<char32_t> TextLayout::decodeUTF8(const std::string& text)
{
    std::vector<char32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char lead = s[i];
        int extra;
        char32_t c;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            c = lead & 0x07;
        } else {
            ++i;  // stray continuation byte or invalid lead: dropped
            continue;
        }
        size_t j = 1;
        for (; j <= size_t(extra) && i + j < n && (s[i + j] & 0xC0) == 0x80; ++j) {
            c = (c << 6) | (s[i + j] & 0x3F);
        }
        // Bad input is skipped, not replaced; e.g. bytes C3 28 give only '(', since the loop stops
        // at 28, C3 alone is dropped, and 28 is decoded on the next pass.
        if (j != size_t(extra) + 1) {
            i += j;  // cut short: the whole piece is dropped
            continue;
        }
        i += j;
        // Two-byte forms need no overlong test because leads from C2 up already give 0x80 or more;
        // e.g. E0 80 80 decodes to 0 and is dropped.
        const bool overlong = (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
        if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            continue;
        }
        out.push_back(c);
    }
    return out;
}

// Picks the byte count from how many bits c needs; e.g. U+00E9 gives C3 A9.
void TextLayout::appendUTF8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

TextLayout::TextLayout(const std::string& text, const TextStyle& style) : _style(style)
{
    // _faces[0] is the style's face, which glyph face 0 and the common baseline in render and
    // measureInk rely on.
    _faces.push_back(style.face);
    layOut(decodeUTF8(text));
}

TextLayout::~TextLayout()
{
    if (_texture) {
        _texture->release();
    }
}

void TextLayout::layOut(const std::vector<char32_t>& codepoints)
{
    FontCache* fonts = FontCache::getInstance();
    TTF_Font* primary = fonts->get(_style.face, _style.size);
    // Without the primary font nothing is laid out: the layout keeps the box size and has no lines
    // and no ink.
    if (!primary) {
        _contentSize = Size(std::max(0.0f, _style.dimensions.width),
                            std::max(0.0f, _style.dimensions.height));
        return;
    }
    // Lines are spaced by the primary face's line skip, whatever faces single glyphs use.
    _lineHeight = float(TTF_FontLineSkip(primary));
    const std::vector<FontFace> companions = FontResolver::getInstance()->companions(_style.face);

    _glyphs.reserve(codepoints.size());
    for (char32_t c : codepoints) {
        // Dropping \r makes CRLF text break once per line.
        if (c == U'\r') {
            continue;
        }
        if (c == U'\n') {
            // Newlines stay as zero-advance markers for the paragraph split below; they belong to
            // no line.
            _glyphs.push_back({c, 0, 0});
            continue;
        }
        if (c == U'\t') {
            c = U' ';
        }
        int face = 0;
        TTF_Font* font = primary;
        if (!fontHasGlyph(primary, c)) {
            // The font name's further families first, then any installed font.
            for (size_t k = 0; k <= companions.size(); ++k) {
                const FontFace candidate =
                    k < companions.size() ? companions[k] : FontResolver::getInstance()->fallbackFor(c);
                TTF_Font* other = candidate.valid() ? fonts->get(candidate, _style.size) : nullptr;
                if (other && fontHasGlyph(other, c)) {
                    // A face already in use keeps its index, so _faces holds no duplicates and
                    // runs of one face render together.
                    auto known = std::find(_faces.begin(), _faces.end(), candidate);
                    face = int(known - _faces.begin());
                    if (known == _faces.end()) {
                        _faces.push_back(candidate);
                    }
                    font = other;
                    break;
                }
            }
        }
        // When no face has the glyph, it keeps face 0 and the primary's advance, which may be 0.
        _glyphs.push_back({c, face, advanceOf(font, c)});
        if (!isSpace(c)) {
            _hasInk = true;
        }
    }

    int paragraphStart = 0;
    // The loop runs up to size inclusive so the last paragraph, which has no newline after it, is
    // broken too.
    for (int i = 0; i <= int(_glyphs.size()); ++i) {
        if (i == int(_glyphs.size()) || _glyphs[i].codepoint == U'\n') {
            breakParagraph(paragraphStart, i);
            paragraphStart = i + 1;
        }
    }
    if (_glyphs.empty()) {
        _lines.clear();  // empty text: no line at all, 0 wide
    }

    int textWidth = 0;
    for (const Line& line : _lines) {
        textWidth = std::max(textWidth, line.width);
    }
    const float textHeight = _lineHeight * float(_lines.size());
    // The box width is a minimum: e.g. an unbroken 130-wide line in a 100-wide box makes the
    // layout 130 wide.
    const float width = std::max(_style.dimensions.width, float(textWidth));
    // A box lower than its text grows rather than clipping it.
    const float height = std::max(_style.dimensions.height, textHeight);
    _contentSize = Size(width, height);

    float top = 0;
    if (_style.vAlignment == TextVAlignment::CENTER) {
        // e.g. two 20-high lines in a 100-high box start at top 30.
        top = (height - textHeight) / 2;
    } else if (_style.vAlignment == TextVAlignment::BOTTOM) {
        top = height - textHeight;
    }
    for (size_t i = 0; i < _lines.size(); ++i) {
        Line& line = _lines[i];
        float x = 0;
        if (_style.hAlignment == TextHAlignment::CENTER) {
            x = (width - float(line.width)) / 2;
        } else if (_style.hAlignment == TextHAlignment::RIGHT) {
            x = width - float(line.width);
        }
        // Lines start on whole pixels so the glyph blits land on pixel boundaries.
        line.x = int(std::floor(x));
        line.y = int(std::floor(top + _lineHeight * float(i)));
    }
    measureInk();
}

// Finds the bounding box of the drawn glyph pixels in layout coordinates, y down from the top,
// clipped to the content size; _inkRect is left unchanged when no glyph has ink.
void TextLayout::measureInk()
{
    FontCache* fonts = FontCache::getInstance();
    TTF_Font* primary = fonts->get(_faces[0], _style.size);
    if (!primary || !_hasInk) {
        return;
    }
    // Every face is drawn on the primary face's baseline (see render).
    const int ascent = TTF_FontAscent(primary);
    // The bounds start inverted, so the first inked glyph sets every edge.
    float left = _contentSize.width, top = _contentSize.height, right = 0, bottom = 0;
    for (const Line& line : _lines) {
        int x = line.x;
        for (int i = line.begin; i < line.end; ++i) {
            const Glyph& g = _glyphs[i];
            TTF_Font* font = fonts->get(_faces[g.face], _style.size);
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            if (!isSpace(g.codepoint) && font &&
                TTF_GlyphMetrics32(font, Uint32(g.codepoint), &minx, &maxx, &miny, &maxy, &advance) == 0 &&
                maxx > minx && maxy > miny) {
                // TTF metrics measure y up from the baseline; e.g. ascent 16, line y 0 and maxy 12
                // give a glyph top of 4.
                const int baseline = line.y + ascent;
                left = std::min(left, float(x + minx));
                right = std::max(right, float(x + maxx));
                top = std::min(top, float(baseline - maxy));
                bottom = std::max(bottom, float(baseline - miny));
            }
            x += g.advance;
        }
    }
    left = std::max(left, 0.0f);
    top = std::max(top, 0.0f);
    right = std::min(right, _contentSize.width);
    bottom = std::min(bottom, _contentSize.height);
    if (right > left && bottom > top) {
        _inkRect = Rect(left, top, right - left, bottom - top);
    }
}

// Splits glyphs [begin, end) into lines no wider than the box, when the box has a width. Breaks
// fall after spaces or on either side of wide-script characters, but never just before closing
// punctuation, even with spaces between. When an inked glyph would overflow, the line ends at the
// last break with its trailing spaces left out, and the glyphs after the break carry into the next
// line.
void TextLayout::breakParagraph(int begin, int end)
{
    const float maxWidth = _style.dimensions.width > 0 ? _style.dimensions.width : 0;
    int lineStart = begin;
    int width = 0;
    int lastBreak = -1;  // a line may start at this glyph
    for (int i = begin; i < end; ++i) {
        const Glyph& g = _glyphs[i];
        if (i > lineStart) {
            const char32_t previous = _glyphs[i - 1].codepoint;
            // Blanks before closing punctuation go with it: no line starts with them.
            int next = i;
            while (next < end && isSpace(_glyphs[next].codepoint)) {
                ++next;
            }
            if (((isSpace(previous) && !isSpace(g.codepoint)) || breaksAnywhere(previous) ||
                 breaksAnywhere(g.codepoint)) &&
                !(next < end && isClosing(_glyphs[next].codepoint))) {
                // lastBreak is the latest glyph in this line at which a new line may start.
                lastBreak = i;
            }
        }
        // Spaces hang past the edge; only ink starts a new line. So does
        // closing punctuation that cannot take the character before it down.
        const int at = lastBreak > lineStart ? lastBreak : i;
        // e.g. in a 100-wide box, width 90 plus a 15-wide glyph makes 105, so the line ends at the
        // last break, or at this glyph when there is none.
        if (maxWidth > 0 && i > lineStart && !isSpace(g.codepoint) && !(at == i && isClosing(g.codepoint)) &&
            float(width + g.advance) > maxWidth) {
            int shown = at;
            // The spaces between shown and at end up in no line, so they neither draw nor count
            // toward any width.
            while (shown > lineStart && isSpace(_glyphs[shown - 1].codepoint)) {
                --shown;
            }
            int shownWidth = 0;
            for (int k = lineStart; k < shown; ++k) {
                shownWidth += _glyphs[k].advance;
            }
            _lines.push_back({lineStart, shown, shownWidth, 0, 0});
            lineStart = at;
            lastBreak = -1;
            width = 0;
            // The glyphs carried over from the break to i make up the new line's starting width.
            for (int k = lineStart; k < i; ++k) {
                width += _glyphs[k].advance;
            }
            // A word wider than the box is cut between its letters.
            if (i > lineStart && !isClosing(g.codepoint) && float(width + g.advance) > maxWidth) {
                _lines.push_back({lineStart, i, width, 0, 0});
                lineStart = i;
                width = 0;
            }
        }
        width += g.advance;
    }
    // The remainder closes the paragraph, so an empty paragraph between two newlines still makes
    // one empty line of height.
    _lines.push_back({lineStart, end, width, 0, 0});
}

std::string TextLayout::getLineText(int i) const
{
    std::string text;
    // An index outside the lines gives an empty string.
    if (i >= 0 && i < int(_lines.size())) {
        for (int k = _lines[i].begin; k < _lines[i].end; ++k) {
            appendUTF8(text, _glyphs[k].codepoint);
        }
    }
    return text;
}

Texture2D* TextLayout::getTexture()
{
    // _rendered rather than a null texture marks the attempt, so a failed or inkless render is not
    // retried.
    if (!_rendered) {
        _rendered = true;
        _texture = render();
    }
    return _texture;
}

// An inkless layout gets 0 by 0, which makes getTextureBytes 0 and render return null.
void TextLayout::textureSize(int* width, int* height) const
{
    // Beyond any screen; a runaway text is cut rather than allocating gigabytes.
    constexpr int kMaxSide = 8192;
    *width = _hasInk ? std::min(kMaxSide, int(std::ceil(_contentSize.width))) : 0;
    *height = _hasInk ? std::min(kMaxSide, int(std::ceil(_contentSize.height))) : 0;
}

size_t TextLayout::getTextureBytes() const
{
    int width = 0, height = 0;
    textureSize(&width, &height);
    // e.g. a 200 by 50 layout costs 40000 bytes at four bytes per ARGB pixel.
    return width > 0 && height > 0 ? size_t(width) * size_t(height) * 4 : 0;
}

Texture2D* TextLayout::render()
{
    int width = 0, height = 0;
    textureSize(&width, &height);
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) {
        return nullptr;
    }
    // Transparent white, so blending white glyphs onto it leaves no dark fringe.
    SDL_FillRect(canvas, nullptr, 0x00FFFFFF);

    FontCache* fonts = FontCache::getInstance();
    TTF_Font* primary = fonts->get(_faces[0], _style.size);
    const int baseline = primary ? TTF_FontAscent(primary) : 0;
    const SDL_Color white{255, 255, 255, 255};
    std::string run;
    for (const Line& line : _lines) {
        int x = line.x;
        int i = line.begin;
        while (i < line.end) {
            const int face = _glyphs[i].face;
            int runWidth = 0;
            bool ink = false;
            run.clear();
            int j = i;
            // A run gathers neighbouring glyphs of one face for a single TTF call; x advances by
            // the stored advances, so runs land where the layout measured them.
            for (; j < line.end && _glyphs[j].face == face; ++j) {
                appendUTF8(run, _glyphs[j].codepoint);
                runWidth += _glyphs[j].advance;
                ink = ink || !isSpace(_glyphs[j].codepoint);
            }
            TTF_Font* font = fonts->get(_faces[face], _style.size);
            // A run of spaces alone is not drawn but still moves x.
            if (ink && font) {
                SDL_Surface* text = TTF_RenderUTF8_Blended(font, run.c_str(), white);
                if (text) {
                    // Blending composites the glyph alpha onto the canvas instead of overwriting
                    // its pixels.
                    SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
                    // Shifting by the primary ascent minus this face's ascent puts every face on
                    // one baseline.
                    SDL_Rect at{x, line.y + baseline - TTF_FontAscent(font), text->w, text->h};
                    SDL_BlitSurface(text, nullptr, canvas, &at);
                    SDL_FreeSurface(text);
                }
            }
            x += runWidth;
            i = j;
        }
    }
    auto* texture = new Texture2D();
    // The canvas becomes the texture's backend surface, which SDLRenderer::textureFor uploads once
    // for each renderer.
    texture->setBackend(std::make_unique<Texture2D::Backend>(canvas));
    return texture;
}

}  // namespace cocos2d
