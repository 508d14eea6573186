/*
 * Walks from each first non-delimiter byte to the next delimiter. With ',' the text ",,a,,b,"
 * gives {"a", "b"}, and empty or all-delimiter text gives no pieces.
 */
#include "splitString.h"

std::vector<std::string> splitString(const std::string& text, char delimiter)
{
    std::vector<std::string> pieces;
    std::string::size_type pos = text.find_first_not_of(delimiter);
    while (pos != std::string::npos) {
        std::string::size_type end = text.find(delimiter, pos);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(pos));
            break;
        }
        pieces.push_back(text.substr(pos, end - pos));
        pos = text.find_first_not_of(delimiter, end);
    }
    return pieces;
}
