#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace cocos2d {

// A font file and the face inside it (collections such as .ttc hold several).
struct FontFace {
    std::string file;
    int index = 0;

    bool valid() const { return !file.empty(); }
    bool operator==(const FontFace& o) const { return file == o.file && index == o.index; }
    bool operator!=(const FontFace& o) const { return !(*this == o); }
};

// Turns the font names the game uses ("SentyMARUKO-Elementary", "宋体") into
// installed font files: first through an alias table, then through
// fontconfig, preferring Chinese-capable fonts. An alias may name several
// families, "name = Latin family, Chinese family": the first draws what it
// has, the others, in order, what it lacks. Also finds a font for a
// character that none of them has.
class FontResolver {
public:
    static FontResolver* getInstance();

    // Reads lines "name = family[, family...]" ('#' starts a comment).
    // Returns false, with a log line, when the file cannot be read; malformed
    // lines are skipped.
    bool loadAliases(const std::string& path);
    void addAlias(const std::string& name, const std::string& family);
    void addAlias(const std::string& name, const std::vector<std::string>& families);

    // The face of the name's first family. Always answers with some
    // installed face when any font is installed; a family that is not
    // installed is logged once.
    FontFace resolve(const std::string& name);
    // The faces of the further families of the alias whose first family
    // resolved to `primary`, in order (empty for a plain name).
    std::vector<FontFace> companions(const FontFace& primary);
    // A face that has a glyph for the character, or an invalid face.
    FontFace fallbackFor(char32_t codepoint);

private:
    FontResolver() = default;

    FontFace match(const std::string& family, char32_t codepoint);

    std::mutex _mutex;
    std::unordered_map<std::string, std::vector<std::string>> _aliases;
    std::unordered_map<std::string, FontFace> _resolved;
    // Keyed by the primary face's file and index.
    std::unordered_map<std::string, std::vector<FontFace>> _companions;
    std::unordered_map<char32_t, FontFace> _fallbacks;
};

}  // namespace cocos2d
