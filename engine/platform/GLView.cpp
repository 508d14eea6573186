/*
 * Holds the view state shared by the headless and window views: the design size, the frame size
 * and the resolution policy, from which the visible size is derived. create always gives a
 * headless view. A size with a side that is not positive is ignored, so the stored sizes stay
 * nonzero divisors.
 */
#include "platform/GLView.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/HeadlessView.h"
#include "platform/WindowView.h"

namespace cocos2d {

GLView* GLView::create(const std::string& viewName)
{
    // The desktop program installs its window before the game asks; a view
    // made here is for runs without one.
    return createHeadless(viewName);
}

GLView* GLView::createHeadless(const std::string& viewName)
{
    return HeadlessView::create(viewName);
}

GLView* GLView::createWindow(const std::string& viewName)
{
    return WindowView::create(viewName);
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    // The policy is stored even when the size is rejected.
    if (width > 0 && height > 0) {
        _designSize = Size(width, height);
    }
    _policy = policy;
}

void GLView::waitEvents(double seconds)
{
    if (seconds > 0) {
        // This base version only sleeps; zero or a negative time returns at once.
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
}

void GLView::setFrameSize(float width, float height)
{
    if (width > 0 && height > 0) {
        _frameSize = Size(width, height);
    }
}

Size GLView::getVisibleSize() const
{
    const Size frame = getFrameSize();
    // Guards the divisions below against a zero frame side.
    if (frame.width <= 0 || frame.height <= 0) {
        return _designSize;
    }
    switch (_policy) {
    case ResolutionPolicy::FIXED_HEIGHT:
        // Design 640 x 1136 on a 750 x 1334 frame: ceil(750 * 1136 / 1334) = ceil(638.7) = 639, so
        // 639 x 1136.
        return Size(std::ceil(frame.width * _designSize.height / frame.height), _designSize.height);
    case ResolutionPolicy::FIXED_WIDTH:
        return Size(_designSize.width, std::ceil(frame.height * _designSize.width / frame.width));
    // Every other policy shows the design size unchanged.
    default:
        return _designSize;
    }
}

Vec2 GLView::getVisibleOrigin() const
{
    // The visible area always starts at the corner, whatever the policy.
    return Vec2::ZERO;
}

}  // namespace cocos2d
