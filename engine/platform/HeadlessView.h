#pragma once

#include <memory>

#include "platform/GLView.h"

namespace cocos2d {

class SoftwareCanvas;

// The view of tests and scripted runs: no window, no display needed. Frames
// are not drawn; a screenshot draws the frame into an offscreen software
// surface of the design size.
class HeadlessView : public GLView {
public:
    static HeadlessView* create(const std::string& viewName);
    ~HeadlessView() override;

    bool isHeadless() const override { return true; }
    void pollEvents() override {}
    Renderer* beginFrame() override { return nullptr; }
    void endFrame() override {}
    bool renderToPNG(const std::string& path, const std::function<void(Renderer*)>& drawScene) override;

private:
    HeadlessView();

    std::unique_ptr<SoftwareCanvas> _canvas;
};

}  // namespace cocos2d
