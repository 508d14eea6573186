#include "platform/WindowView.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "base/AutoreleaseCreate.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventTouch.h"
#include "base/ccLog.h"
#include "platform/Application.h"
#include "renderer/SDLRenderer.h"
#include "renderer/SoftwareCanvas.h"

namespace cocos2d {

struct WindowView::Impl {
    SDL_Window* window = nullptr;
    std::unique_ptr<SDLRenderer> renderer;
    bool videoStarted = false;
    bool minimised = false;
};

WindowView* WindowView::create(const std::string& viewName)
{
    auto* view = new (std::nothrow) WindowView();
    return autoreleaseIfInit(view, view && view->open(viewName));
}

WindowView::WindowView() : _impl(std::make_unique<Impl>()) {}

WindowView::~WindowView()
{
    _canvas.reset();
    _impl->renderer.reset();
    if (_impl->window) {
        SDL_DestroyWindow(_impl->window);
    }
    if (_impl->videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool WindowView::open(const std::string& viewName)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("cannot open a window: %s", SDL_GetError());
        return false;
    }
    _impl->videoStarted = true;

    // Portrait, as tall as most of the screen allows.
    const float aspect = _designSize.width / _designSize.height;
    int height = 960;
    int width = int(std::lround(float(height) * aspect));
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        height = int(float(usable.h) * 0.85f);
        width = int(std::lround(float(height) * aspect));
        if (width > usable.w) {
            width = int(float(usable.w) * 0.95f);
            height = int(std::lround(float(width) / aspect));
        }
    }
    _impl->window = SDL_CreateWindow(viewName.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, std::max(width, 64),
                                     std::max(height, 64), SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!_impl->window) {
        log("cannot open a window: %s", SDL_GetError());
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(_impl->window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) {
        log("no accelerated renderer (%s); drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(_impl->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        log("cannot draw into the window: %s", SDL_GetError());
        return false;
    }
    // Letterboxed scaling of the design frame; SDL maps the mouse back.
    SDL_RenderSetLogicalSize(renderer, int(_designSize.width), int(_designSize.height));
    _impl->renderer = std::make_unique<SDLRenderer>(renderer, _designSize, true);
    _frameSize = _designSize;
    return true;
}

namespace {
bool uncoversFrame(Uint8 windowEvent)
{
    switch (windowEvent) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        return true;
    default:
        return false;
    }
}
}  // namespace

void WindowView::waitEvents(double seconds)
{
    // Wakes at the first event, which stays queued for pollEvents.
    const double ms = std::ceil(std::max(0.0, seconds) * 1000.0);
    SDL_WaitEventTimeout(nullptr, int(std::min(ms, 3600000.0)));
}

void WindowView::pollEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            _shouldClose = true;
            break;
        case SDL_WINDOWEVENT:
            if (uncoversFrame(event.window.event)) {
                // What the window showed is gone or stretched: draw it again.
                Director::setNeedsRedraw();
            }
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                _shouldClose = true;
            } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !_impl->minimised) {
                _impl->minimised = true;
                if (Application* app = Application::getInstance()) {
                    app->applicationDidEnterBackground();
                }
            } else if ((event.window.event == SDL_WINDOWEVENT_RESTORED ||
                        event.window.event == SDL_WINDOWEVENT_MAXIMIZED) &&
                       _impl->minimised) {
                _impl->minimised = false;
                if (Application* app = Application::getInstance()) {
                    app->applicationWillEnterForeground();
                }
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                handleMouse(int(EventTouch::EventCode::BEGAN), event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (_touching && (event.motion.state & SDL_BUTTON_LMASK)) {
                handleMouse(int(EventTouch::EventCode::MOVED), event.motion.x, event.motion.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                handleMouse(int(EventTouch::EventCode::ENDED), event.button.x, event.button.y);
            }
            break;
        default:
            break;
        }
    }
}

void WindowView::handleMouse(int code, int x, int y)
{
    // Event coordinates are already in the logical frame (y down).
    const Vec2 design(float(x), _designSize.height - float(y));
    const auto phase = static_cast<EventTouch::EventCode>(code);
    if (phase == EventTouch::EventCode::BEGAN) {
        // A press on the letterbox bars is not a touch of the game.
        if (design.x < 0 || design.y < 0 || design.x > _designSize.width ||
            design.y > _designSize.height) {
            return;
        }
        _touching = true;
    } else if (!_touching) {
        return;
    } else if (phase == EventTouch::EventCode::ENDED) {
        _touching = false;
    }
    Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(phase, design);
}

Renderer* WindowView::beginFrame()
{
    if (!_impl->renderer) {
        return nullptr;
    }
    _impl->renderer->clear(Color4B(0, 0, 0, 255));
    return _impl->renderer.get();
}

void WindowView::endFrame()
{
    if (_impl->renderer) {
        _impl->renderer->setClipRect(Rect::ZERO);
        SDL_RenderPresent(_impl->renderer->getSDLRenderer());
    }
}

bool WindowView::renderToPNG(const std::string& path, const std::function<void(Renderer*)>& drawScene)
{
    if (!_canvas) {
        _canvas = std::make_unique<SoftwareCanvas>(int(_designSize.width), int(_designSize.height));
    }
    return _canvas->renderToPNG(path, drawScene);
}

void WindowView::end()
{
    _shouldClose = true;
    if (_impl->window) {
        SDL_HideWindow(_impl->window);
    }
}

}  // namespace cocos2d
