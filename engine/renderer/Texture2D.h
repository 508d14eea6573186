#pragma once

#include <memory>
#include <string>

#include "base/Geometry.h"
#include "base/Ref.h"

namespace cocos2d {

class Image;

// A decoded picture. The pixels stay in memory; each renderer that draws the
// texture makes its own copy on first use (the window's accelerated renderer
// and the software renderer of screenshots cannot share one).
class Texture2D : public Ref {
public:
    // Pixels plus the per-renderer copies; defined by the renderer backend.
    struct Backend;

    Texture2D();
    ~Texture2D() override;

    // Decodes a picture file (full path). False, with one log line naming the
    // file, when it cannot be read or decoded.
    bool initWithImageFile(const std::string& fullPath);
    bool initWithImage(Image* image);

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    // One pixel is one design unit.
    Size getContentSize() const { return Size(float(_pixelsWide), float(_pixelsHigh)); }
    Size getContentSizeInPixels() const { return getContentSize(); }
    // True when every pixel is fully opaque: such a texture is copied, not blended.
    bool isOpaque() const { return _opaque; }

    // The file the texture came from ("" for pictures made in memory).
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }

    Backend* getBackend() const { return _backend.get(); }
    void setBackend(std::unique_ptr<Backend> backend);

private:
    std::unique_ptr<Backend> _backend;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    bool _opaque = false;
    std::string _path;
};

}  // namespace cocos2d
