/*
 * Writes formatted diagnostics to standard error and escapes outside text for log lines.
 * escapeForLog walks the text piece by piece. It uses utf8SequenceLength to keep only well-formed
 * multi-byte characters and appendHexBytes to write every other unsafe byte as \xNN.
 */
#include "base/ccLog.h"

#include <cstdarg>
#include <cstdio>

namespace cocos2d {

void log(const char* format, ...)
{
    // A message longer than 4095 bytes is cut there.
    char buffer[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::fprintf(stderr, "%s\n", buffer);
}

namespace {

// The length of the well-formed UTF-8 sequence at `s[i]` (no overlong form,
// no surrogate, nothing past U+10FFFF), or 0 when there is none.
size_t utf8SequenceLength(const std::string& s, size_t i)
{
    const auto byte = [&s](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    size_t length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;  // the range of the second byte
    // 0xC0, 0xC1 and 0xF5 upward never start a sequence; C0 80, for example, would be an overlong
    // form of NUL.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Narrowing the second byte's range rules out overlong forms after E0 and surrogates after
        // ED. After F0 it rules out overlong forms, and after F4 anything past U+10FFFF.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Checked before any continuation byte is read, so a lone E4 at the end of the text gives 0.
    if (s.size() - i < length) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return length;
}

void appendHexBytes(std::string& out, const std::string& s, size_t from, size_t count)
{
    static const char hex[] = "0123456789abcdef";
    for (size_t k = from; k < from + count; ++k) {
        const unsigned char c = static_cast<unsigned char>(s[k]);
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 0xF];
    }
}

}  // namespace

std::string escapeForLog(const std::string& text, size_t limit)
{
    std::string out;
    out.reserve(text.size() < limit ? text.size() : limit);
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::string piece;
        size_t taken = 1;
        if (c == '\\') {
            piece = "\\\\";
        } else if (c == '\n') {
            piece = "\\n";
        } else if (c == '\r') {
            piece = "\\r";
        } else if (c == '\t') {
            piece = "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            appendHexBytes(piece, text, i, 1);
        } else if (c < 0x80) {
            piece.assign(1, static_cast<char>(c));
        } else if ((taken = utf8SequenceLength(text, i)) == 0) {
            taken = 1;
            appendHexBytes(piece, text, i, 1);
        } else if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            appendHexBytes(piece, text, i, taken);  // a C1 control, U+0080-U+009F
        } else {
            piece = text.substr(i, taken);
        }
        // Pieces go in whole or not at all, so an escape or a character is never split. With limit
        // 5, "abcdef" gives "abcde... (1 more bytes)"; the suffix may run past the limit.
        if (out.size() + piece.size() > limit) break;
        out += piece;
        i += taken;
    }
    if (i < text.size()) {
        out += "... (" + std::to_string(text.size() - i) + " more bytes)";
    }
    return out;
}

}  // namespace cocos2d
