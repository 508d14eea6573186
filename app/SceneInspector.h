#pragma once

#include <string>
#include <vector>

namespace cocos2d {
class Node;
}

// What is on screen, as the driver's expectations and dumps see it: the running
// scene (both scenes while a transition runs), the notification node above it,
// and the stand-ins' overlays.
class SceneInspector {
public:
    // The class of the running scene and of its main layer (the first child
    // that is a Layer); a transition stands for the scene it brings in.
    struct SceneName {
        std::string scene;
        std::string layer;       // empty when the scene has no layer child
        std::string transition;  // the transition's class while one runs
    };
    static SceneName runningScene();
    static bool sceneMatches(const SceneName& seen, const std::string& name);
    static std::string describe(const SceneName& seen);

    // Every text a player can read now: each visible label's own text, the
    // whole text of a word-wrapped title (a chain of nested labels read in
    // drawing order; once more with "\n" where its lines break, when it has
    // several), and the texts of the overlays.
    static std::vector<std::string> shownTexts();

    // Pairs of visible labels whose drawn glyphs (the box around their ink)
    // share more than `tolerance` in both directions: "TEXT1|TEXT2", each
    // pair once, in drawing order.
    struct Overlap {
        std::string first, second;
        float width, height;
    };
    static std::vector<Overlap> overlappingLabels(float tolerance);

    // Line breaks a reader stumbles on: a line after the first that starts
    // with closing punctuation, blanks before it included. Every label
    // counts, hidden ones too (hints, explanations not shown yet): a
    // word-wrapped title by the lines of its chain of labels, any other label
    // by its lines as drawn.
    struct BadBreak {
        std::string text;  // the whole text
        int line;          // 1-based
        std::string lineText;
    };
    static std::vector<BadBreak> badLineBreaks();

    // Visible labels whose drawn glyphs reach outside `area` (design
    // coordinates), in drawing order.
    struct Outside {
        std::string text;   // the label's own text
        std::string whole;  // the whole text of the title it belongs to, or its own
        float minX, minY, maxX, maxY;
    };
    static std::vector<Outside> labelsOutside(float minX, float minY, float maxX, float maxY);

    // The first node with the tag, depth first from the running scene, then
    // the notification node. `visibleOnly`: skip nodes not visible on screen.
    static cocos2d::Node* findByTag(int tag, bool visibleOnly);
    // The node and every ancestor are visible.
    static bool isShown(const cocos2d::Node* node);
    // The picture a node shows: a sprite's own, or for a button (or any other
    // node) the first visible sprite inside it, as the player sees it. Empty
    // when there is none.
    static std::string pictureOf(cocos2d::Node* node);
    // The node's centre in design coordinates.
    static bool centreOf(cocos2d::Node* node, float* x, float* y);

    // Kinds of the overlays shown now, oldest first.
    static std::vector<std::string> overlayKinds();

    // The whole picture as one JSON document.
    static std::string dumpJSON();

    // The roots the walks start from.
    static std::vector<cocos2d::Node*> roots();
};
