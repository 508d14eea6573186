#pragma once

#include <functional>
#include <string>
#include <vector>

#include "StandInControl.h"

// The overlays the stand-ins put over the game: a model that tests and the
// driver read, and (when the engine has a notification node) engine nodes a
// person sees and taps.
namespace standin {

struct OverlayButton {
    std::string label;
    std::function<void()> action;
    // Design coordinates (origin lower left); width 0 lets the view lay the
    // button out with the others.
    float x = 0, y = 0, width = 0, height = 0;
    // Pictures for the normal and pressed button, when it has its own.
    std::string normalImage{}, pressedImage{};
};

struct Overlay {
    std::string kind;
    std::vector<std::string> texts;
    // A picture under the texts, scaled to fit the panel; its file name
    // stands in its place when the file cannot be read.
    std::string picture;
    std::vector<OverlayButton> buttons;
    bool fullScreen = false;  // hides the game (web page, store sheet) instead of a panel
    bool bottomStrip = false; // a toast: a small label near the bottom, no panel
    bool passThrough = false; // a small box in the middle; touches reach what is under it
};

class OverlayHost {
public:
    static OverlayHost* getInstance();

    // Returns an id for later updates; ids are never reused.
    int show(const Overlay& overlay);
    void setTexts(int id, const std::vector<std::string>& texts);
    // Replaces the whole overlay, keeping its place among the others.
    void update(int id, const Overlay& overlay);
    void hide(int id);
    bool isShown(int id) const;

    // Presses the button with this label on the newest overlay that has one;
    // false when none matches.
    bool press(const std::string& kind, const std::string& label);

    std::vector<OverlayInfo> infos() const;

    // Engine nodes of the overlays that are drawn.
    std::vector<void*> views() const;

    // Drops every overlay (test fixtures).
    void clear();

private:
    struct Entry {
        int id;
        Overlay overlay;
        void* view;  // engine node, when drawn
    };
    Entry* find(int id);
    void rebuildView(Entry& e);
    void dropView(Entry& e);

    std::vector<Entry> m_entries;
    int m_nextId = 1;
};

}  // namespace standin
