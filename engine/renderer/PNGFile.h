#pragma once

#include <string>

struct SDL_Surface;

namespace cocos2d {

// Encodes `surface` as PNG in memory, then writes the file whole or not at
// all (FileUtils::writeFileWhole): a disk that fills or a file-size limit met half-way
// leaves no cut-off picture at `path`. False with `why` (for a log line)
// when the picture could not be encoded or the file not written.
bool savePNGFile(SDL_Surface* surface, const std::string& path, std::string& why);

}  // namespace cocos2d
