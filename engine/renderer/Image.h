#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/ccTypes.h"

namespace cocos2d {

// Pixels in memory, RGBA, rows from the top. Reads and writes PNG files; used
// to make textures from generated pixels and to inspect screenshots.
class Image : public Ref {
public:
    Image() = default;

    // False, with one log line naming the file, when it cannot be decoded.
    bool initWithImageFile(const std::string& path);
    // `rgba` holds width * height * 4 bytes.
    bool initWithRawData(const uint8_t* rgba, int width, int height);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const std::vector<uint8_t>& getData() const { return _data; }

    // (x, y) counted from the top-left corner; transparent black outside.
    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, const Color4B& color);

    // Writes a PNG; false, with a log line, when the file cannot be written.
    bool saveToFile(const std::string& path) const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _data;
};

}  // namespace cocos2d
