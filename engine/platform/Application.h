#pragma once

#include <functional>
#include <string>

namespace cocos2d {

enum class LanguageType { ENGLISH, CHINESE, FRENCH, ITALIAN, GERMAN, SPANISH, RUSSIAN, KOREAN, JAPANESE,
                          HUNGARIAN, PORTUGUESE, ARABIC, NORWEGIAN, POLISH, DUTCH, TURKISH, UKRAINIAN,
                          ROMANIAN, BULGARIAN };

// The program's application object: the one instance of the game's subclass
// is the singleton. Not a Ref, so the game may also derive it from Node.
class GLView;

class Application {
public:
    enum class Platform { OS_WINDOWS, OS_LINUX, OS_MAC, OS_ANDROID, OS_IPHONE, OS_IPAD };

    Application();
    virtual ~Application();

    // The instance constructed last (null before one exists).
    static Application* getInstance();

    // The loop starts only when this returns true.
    virtual bool applicationDidFinishLaunching() = 0;
    // Desktop: the window was minimised / restored.
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void applicationScreenSizeChanged(int width, int height);
    virtual void initGLContextAttrs() {}

    // Window program: launches the game, then runs frames paced at the
    // animation interval until the window closes or the director ends.
    // Returns the exit status. Headless programs drive the director
    // themselves and do not call this.
    int run();
    // The window's frame loop (what run() does after the launch): frames at
    // most at the animation interval; when nothing moves and nothing is due
    // it sleeps until input or the next timer. Returns when the window closes
    // (SIGTERM, SIGINT and SIGHUP close it too, asleep or not), the director
    // ends or `seconds` of real time have passed (at least one frame; the pace
    // carries over to the next call). `kill -USR1` prints "frames: run N
    // drawn M" on standard error meanwhile, without waking it.
    static void runFrames(GLView* view, double seconds = 1.0e7);

    // A message box on the desktop with an OK button, also before any
    // window opens; returns once the player closes it. False, with a log
    // line, when none can be shown (no display). The box goes with the
    // program: ended meanwhile, by any signal, it leaves no box behind. A
    // quit signal (SIGTERM, SIGINT, SIGHUP) ends the program meanwhile as its
    // default action does, handled or not: a box is for a program that has
    // nothing left to save (one refused at its start).
    static bool showMessage(const std::string& title, const std::string& text);

    // What ends the program outside its normal path (its display lost, a quit
    // its stuck loop could not carry out) calls to save: `save` saves what the
    // program holds and returns the exit status the program should end with,
    // 0 when everything was saved. Null: none (the default).
    static void setSaveAtExit(std::function<int()> save);
    // Saves through that hook, from any thread, under the state lock
    // (StateLock): waits a few seconds at most for the loop to let go of it.
    // Without a hook, the application goes to the background (which saves)
    // and the status is 0. Returns the status to end with: the hook's, or
    // kExitNotSaved, with a log line, when the state could not be reached.
    static int saveAtExit();
    static constexpr int kExitNotSaved = 4;
    // The save at the end of play, on the loop's thread once its loop has
    // ended, before the teardown (which may call into a display that no
    // longer answers): saves through the hook and remembers its status, with
    // which saveAtExit() answers from then on, without saving again.
    static int saveAtEndOfPlay();
    // Logs `why`, saves as saveAtExit() does and ends the process at once
    // with its status, whatever the other threads are doing (one may be stuck
    // in the display for good).
    [[noreturn]] static void endSaved(const char* why);
    // A line the program must end with (what it could not save): kept until
    // it ends and then said once by whatever ends it (sayLastWords()), so that
    // nothing said meanwhile, by a quit carried out from another thread or a
    // display lost during the teardown, comes after it.
    static void setLastWords(const std::string& line);
    static void sayLastWords();

    void setAnimationInterval(double seconds);
    LanguageType getCurrentLanguage() const { return LanguageType::CHINESE; }
    const char* getCurrentLanguageCode() const { return "zh"; }
    Platform getTargetPlatform() const { return Platform::OS_LINUX; }

private:
    static Application* s_instance;
};

}  // namespace cocos2d
