/*
 * Maps the game's font names to files in two steps. Aliases come from loadAliases or addAlias and
 * are kept in _aliases. resolve, companions and fallbackFor then answer through caches that fill
 * on first use, all under one mutex. Every cache miss goes to match, which asks fontconfig either
 * for a family or for a character. Changing an alias empties the name and companion caches,
 * because their answers were built from the old table.
 */
#include "renderer/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <fstream>

#include "base/ccLog.h"

// fontconfig 2.14 loses a few bytes while parsing its configuration at
// start-up, and SDL 2.26's video start-up a block of the D-Bus library's
// (which SDL_Quit does not give back); keep LeakSanitizer runs about our own
// leaks. Only read by the sanitizer runtime, harmless otherwise.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

// Nor a list of the suppressions used after the program's own last line.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_options()
{
    return "print_suppressions=0";
}

namespace cocos2d {

namespace {

// Returns an empty string when `s` holds only blanks.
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
    // A font whose format is not recorded is let through.
    if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch) {
        return true;
    }
    std::string f(reinterpret_cast<const char*>(format));
    return f == "TrueType" || f == "CFF";
}

// Generic names ("sans-serif") always stand for some other family.
bool hasFamily(FcPattern* font, const std::string& family)
{
    if (family == "sans-serif" || family == "serif" || family == "monospace") {
        return true;
    }
    FcChar8* name = nullptr;
    // A font can carry several family names, and each one is compared without regard to case.
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) {
            return true;
        }
    }
    return false;
}

// Without a file name the face stays invalid; without an index it is face 0.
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
        log("cannot read the font aliases \"%s\"", escapeForLog(path).c_str());
        return false;
    }
    std::string line;
    int lineNumber = 0;
    // Each line is cut at '#' before parsing. For example, "Title = A, B  # note" gives the name
    // "Title" and the families {"A", "B"}. A line with no '=' ends up with an empty name and is
    // logged as malformed. A later line with the same name replaces the earlier one. The method
    // returns true even when lines were skipped.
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
        std::vector<std::string> families;
        if (equals != std::string::npos) {
            std::string rest = line.substr(equals + 1);
            // Because of "<=", an empty tail is still split once. So "Title =" gives {""} and
            // "Title = A," gives {"A", ""}, and both are rejected below as blank.
            for (size_t start = 0; start <= rest.size();) {
                size_t comma = rest.find(',', start);
                if (comma == std::string::npos) {
                    comma = rest.size();
                }
                families.push_back(trim(rest.substr(start, comma - start)));
                start = comma + 1;
            }
        }
        bool blank = families.empty();
        for (const std::string& family : families) {
            blank = blank || family.empty();
        }
        if (name.empty() || blank) {
            log("font aliases \"%s\" line %d: expected \"name = family[, family...]\"", escapeForLog(path).c_str(),
                lineNumber);
            continue;
        }
        addAlias(name, families);
    }
    return true;
}

void FontResolver::addAlias(const std::string& name, const std::string& family)
{
    addAlias(name, std::vector<std::string>{family});
}

void FontResolver::addAlias(const std::string& name, const std::vector<std::string>& families)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _aliases[name] = families;
    // Cached faces and companion lists may have come from the old table. Fallbacks do not depend
    // on aliases, so they are kept.
    _resolved.clear();
    _companions.clear();
}

FontFace FontResolver::resolve(const std::string& name)
{
    std::lock_guard<std::mutex> lock(_mutex);
    auto found = _resolved.find(name);
    if (found != _resolved.end()) {
        return found->second;
    }
    auto alias = _aliases.find(name);
    // A name without an alias is taken as a family of its own. An empty first family becomes
    // "sans-serif".
    std::vector<std::string> families = alias != _aliases.end() ? alias->second : std::vector<std::string>{name};
    if (families.front().empty()) {
        families.front() = "sans-serif";
    }
    FontFace face = match(families.front(), 0);
    if (!face.valid()) {
        log("no installed font for \"%s\"", escapeForLog(name).c_str());
    }
    if (face.valid() && families.size() > 1) {
        // The list is keyed by the primary face, so two aliases whose first families reach the
        // same face share one entry, and the one resolved last fills it. The list is cleared
        // first, so it never adds to an older list.
        std::vector<FontFace>& others = _companions[face.file + "#" + std::to_string(face.index)];
        others.clear();
        for (size_t i = 1; i < families.size(); ++i) {
            FontFace other = match(families[i], 0);
            // A later family that lands on the primary face itself, or on no face, adds nothing.
            if (other.valid() && other != face) {
                others.push_back(other);
            }
        }
    }
    // The face is cached even when invalid, so an unknown name is searched for and logged only
    // once.
    _resolved.emplace(name, face);
    return face;
}

std::vector<FontFace> FontResolver::companions(const FontFace& primary)
{
    std::lock_guard<std::mutex> lock(_mutex);
    auto found = _companions.find(primary.file + "#" + std::to_string(primary.index));
    return found != _companions.end() ? found->second : std::vector<FontFace>();
}

FontFace FontResolver::fallbackFor(char32_t codepoint)
{
    std::lock_guard<std::mutex> lock(_mutex);
    auto found = _fallbacks.find(codepoint);
    if (found != _fallbacks.end()) {
        return found->second;
    }
    // An empty family asks only for the character. The answer, even an invalid one, is cached per
    // code point.
    FontFace face = match(std::string(), codepoint);
    _fallbacks.emplace(codepoint, face);
    return face;
}

FontFace FontResolver::match(const std::string& family, char32_t codepoint)
{
    // FcInit runs on every call. Once fontconfig is up it returns at once.
    if (!FcInit()) {
        log("cannot start fontconfig");
        return FontFace();
    }
    FcPattern* pattern = FcPatternCreate();
    if (!family.empty()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    // Every match prefers fonts covering Simplified Chinese, and only scalable fonts are asked
    // for.
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcCharSet* wanted = nullptr;
    // A code point of 0 means the match has no character to cover.
    if (codepoint != 0) {
        wanted = FcCharSetCreate();
        FcCharSetAddChar(wanted, codepoint);
        FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    }
    // fontconfig needs the configuration rules applied, then the defaults, before a pattern is
    // matched or sorted.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    FontFace face;
    FcResult result = FcResultNoMatch;
    if (codepoint == 0) {
        // FcFontMatch returns the closest installed font even when the family is missing. That is
        // why the family is checked afterwards. The warning appears once per name, because resolve
        // caches its answer.
        FcPattern* font = FcFontMatch(nullptr, pattern, &result);
        if (font) {
            face = faceOf(font);
            if (!family.empty() && !hasFamily(font, family)) {
                log("font family \"%s\" is not installed; drawing with %s", escapeForLog(family).c_str(),
                    escapeForLog(face.file).c_str());
            }
            FcPatternDestroy(font);
        }
    } else {
        // The best-sorted font that really has the character.
        FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
        // Sorting only ranks the fonts, so each font's character set is checked too. The loop
        // stops at the first font that has the glyph in an outline format.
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
