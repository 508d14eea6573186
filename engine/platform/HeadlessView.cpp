#include "platform/HeadlessView.h"

#include <cmath>
#include <new>

#include "renderer/SoftwareCanvas.h"

namespace cocos2d {

HeadlessView* HeadlessView::create(const std::string& /*viewName*/)
{
    auto* view = new (std::nothrow) HeadlessView();
    if (view) {
        view->autorelease();
    }
    return view;
}

HeadlessView::HeadlessView() = default;

HeadlessView::~HeadlessView() = default;

bool HeadlessView::renderToPNG(const std::string& path, const std::function<void(Renderer*)>& drawScene)
{
    // Made on the first screenshot and kept: later shots reuse its texture copies.
    if (!_canvas) {
        _canvas = std::make_unique<SoftwareCanvas>(int(std::lround(_frameSize.width)),
                                                   int(std::lround(_frameSize.height)));
    }
    return _canvas->renderToPNG(path, drawScene);
}

}  // namespace cocos2d
