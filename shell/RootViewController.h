#pragma once

namespace cocos2d {
class GLView;
}

// The root view controller of the game's window. Its view is the engine's
// view; the banner is added on top of it.
class RootViewController {
public:
    // Interface orientations as the platform numbers them.
    enum Orientation { PORTRAIT = 1, PORTRAIT_UPSIDE_DOWN = 2, LANDSCAPE_RIGHT = 3, LANDSCAPE_LEFT = 4 };

    cocos2d::GLView* view = nullptr;  // the engine's view, not owned
    bool wantsFullScreenLayout = false;

    // The rule of systems before version 6.
    bool shouldAutorotateToInterfaceOrientation(int orientation) const;
    // Version 6 and later: portrait, landscape left and landscape right (a
    // mask the platform reads; the desktop window itself stays portrait).
    int supportedInterfaceOrientations() const { return 26; }
    bool shouldAutorotate() const { return true; }
    bool prefersStatusBarHidden() const { return true; }

    // Tells the engine's application the screen's size in points.
    void didRotateFromInterfaceOrientation(int fromOrientation);
    void didReceiveMemoryWarning() {}
    void viewDidUnload() {}
};
