#pragma once

#include <cstddef>
#include <string>

namespace cocos2d {

// Writes `size` bytes to `path` whole or not at all: into a new file beside
// it ("NAME.tmp.XXXXXX", never one already there), renamed over `path` once
// every byte is written and the file closed. When any step fails (a full
// disk, a file-size limit, a folder that cannot be written) the new file is
// removed, what was at `path` stays as it was, and the answer is false with
// errno saying why. Not synced: for what a tester reads (screenshots, scene
// dumps), not for the game's state, which FileUtils::writeFileDurably keeps.
bool writeWholeFile(const std::string& path, const void* data, std::size_t size);

}  // namespace cocos2d
