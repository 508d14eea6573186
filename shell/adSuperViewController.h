#pragma once

// A plain view controller meant to host advertising; nothing creates one.
class adSuperViewController {
public:
    struct Colour {
        float red, green, blue, alpha;
    };

    void viewDidLoad();
    void didReceiveMemoryWarning() {}
    Colour backgroundColour() const { return m_background; }

    // Landscape only before version 6; from 6 the mask 26 (portrait and both
    // landscapes), rotating automatically. The status bar is hidden.
    bool shouldAutorotateToInterfaceOrientation(int orientation) const { return orientation == 3 || orientation == 4; }
    int supportedInterfaceOrientations() const { return 26; }
    bool shouldAutorotate() const { return true; }
    bool prefersStatusBarHidden() const { return true; }

private:
    Colour m_background{1, 1, 1, 1};
};
