#include "renderer/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <fstream>

#include "base/ccLog.h"

// fontconfig 2.14 loses a few bytes while parsing its configuration at
// start-up; keep LeakSanitizer runs about our own leaks. Only read by the
// sanitizer runtime, harmless otherwise.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace cocos2d {

namespace {

std::string trim(const std::string& s)
{
    const char* blanks = " \t\r\n";
    size_t begin = s.find_first_not_of(blanks);
    if (begin == std::string::npos) {
        return std::string();
    }
    size_t end = s.find_last_not_of(blanks);
    return s.substr(begin, end - begin + 1);
}

// Only outline formats SDL_ttf renders well.
bool isOutlineFont(FcPattern* font)
{
    FcChar8* format = nullptr;
    if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch) {
        return true;
    }
    std::string f(reinterpret_cast<const char*>(format));
    return f == "TrueType" || f == "CFF";
}

FontFace faceOf(FcPattern* font)
{
    FontFace face;
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch && file) {
        face.file = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) {
            face.index = index;
        }
    }
    return face;
}

}  // namespace

FontResolver* FontResolver::getInstance()
{
    static FontResolver* instance = new FontResolver();
    return instance;
}

bool FontResolver::loadAliases(const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        log("cannot read the font aliases \"%s\"", path.c_str());
        return false;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        if (trim(line).empty()) {
            continue;
        }
        size_t equals = line.find('=');
        std::string name = equals == std::string::npos ? "" : trim(line.substr(0, equals));
        std::string family = equals == std::string::npos ? "" : trim(line.substr(equals + 1));
        if (name.empty() || family.empty()) {
            log("font aliases \"%s\" line %d: expected \"name = family\"", path.c_str(), lineNumber);
            continue;
        }
        addAlias(name, family);
    }
    return true;
}

void FontResolver::addAlias(const std::string& name, const std::string& family)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _aliases[name] = family;
    _resolved.clear();
}

FontFace FontResolver::resolve(const std::string& name)
{
    std::lock_guard<std::mutex> lock(_mutex);
    auto found = _resolved.find(name);
    if (found != _resolved.end()) {
        return found->second;
    }
    auto alias = _aliases.find(name);
    std::string family = alias != _aliases.end() ? alias->second : name;
    if (family.empty()) {
        family = "sans-serif";
    }
    FontFace face = match(family, 0);
    if (!face.valid()) {
        log("no installed font for \"%s\"", name.c_str());
    }
    _resolved.emplace(name, face);
    return face;
}

FontFace FontResolver::fallbackFor(char32_t codepoint)
{
    std::lock_guard<std::mutex> lock(_mutex);
    auto found = _fallbacks.find(codepoint);
    if (found != _fallbacks.end()) {
        return found->second;
    }
    FontFace face = match(std::string(), codepoint);
    _fallbacks.emplace(codepoint, face);
    return face;
}

FontFace FontResolver::match(const std::string& family, char32_t codepoint)
{
    if (!FcInit()) {
        log("cannot start fontconfig");
        return FontFace();
    }
    FcPattern* pattern = FcPatternCreate();
    if (!family.empty()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcCharSet* wanted = nullptr;
    if (codepoint != 0) {
        wanted = FcCharSetCreate();
        FcCharSetAddChar(wanted, codepoint);
        FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    FontFace face;
    FcResult result = FcResultNoMatch;
    if (codepoint == 0) {
        FcPattern* font = FcFontMatch(nullptr, pattern, &result);
        if (font) {
            face = faceOf(font);
            FcPatternDestroy(font);
        }
    } else {
        // The best-sorted font that really has the character.
        FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
        for (int i = 0; fonts && i < fonts->nfont && !face.valid(); ++i) {
            FcCharSet* charset = nullptr;
            if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch &&
                FcCharSetHasChar(charset, codepoint) && isOutlineFont(fonts->fonts[i])) {
                face = faceOf(fonts->fonts[i]);
            }
        }
        if (fonts) {
            FcFontSetDestroy(fonts);
        }
    }
    if (wanted) {
        FcCharSetDestroy(wanted);
    }
    FcPatternDestroy(pattern);
    return face;
}

}  // namespace cocos2d
