#pragma once

#include <string>
#include <utility>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;

namespace cocos2d {

// Which of SDL's renderers draws into the window. One is preferred (the one
// chosen in SDL_RENDER_DRIVER, else an accelerated one where a graphics
// device is worth it, else SDL's software renderer); when it cannot be made
// (SDL's software renderer has no window surface on a 10-bit display), the
// others SDL has are tried in its order, and what each met is kept for the
// log.
//
// Whether the GL here draws on the device or in software is asked of a child
// process before the window exists: OpenGL's libraries, once loaded, stay in
// the process (~70 MB resident) whatever is unloaded after. The program
// answers that question when started with probeArgument() as its only
// argument: answerProbe(), first thing in main.
class RendererChoice {
public:
    // Decides which renderer is preferred; may ask the child process. Call
    // with SDL's video started and before the window is made.
    RendererChoice();

    // The preferred renderer, or the first of the others that can be made;
    // null when none can (whyNone() says what each met).
    SDL_Renderer* create(SDL_Window* window);

    // The renderer for the log line: SDL's name, what draws behind an OpenGL
    // one, and the renderers tried before it with what they met
    // ("opengl (llvmpipe (...)); software could not be made: ...").
    std::string describe(SDL_Renderer* renderer) const;
    // What each renderer met, when none could be made.
    std::string whyNone() const;
    // Whether the renderer draws in SDL's software renderer.
    static bool isSoftware(SDL_Renderer* renderer);

    // The argument that starts the program as the probe.
    static const char* probeArgument();
    // In main, before anything else: when the program was started as the
    // probe (argv is exactly {program, probeArgument()}), answers it and ends
    // the process with its status; otherwise notes that this program can
    // answer the probe and returns.
    static void answerProbe(int argc, char** argv);

private:
    // What the GL draws with, asked of the child process: its GL_RENDERER
    // string; false, with the reason, when the child could not tell.
    static bool askGLRenderer(std::string* renderer, std::string* why);

    std::string _preferred;  // SDL's name of the driver tried first ("" for none)
    // What each renderer tried and not made met (SDL's name, why), in the order tried.
    std::vector<std::pair<std::string, std::string>> _failures;
};

}  // namespace cocos2d
