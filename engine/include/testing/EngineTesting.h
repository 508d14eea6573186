#pragma once

#include <string>
#include <vector>

#include "base/Geometry.h"

namespace cocos2d {
class Node;
}

// Hooks for tests and the headless driver: step frames, touch, look at what
// is on screen. Everything runs on the calling thread through the director.
namespace cocos2d {
namespace testing {

// Runs n frames of dt seconds each.
void stepFrames(int n, float dt = 1.0f / 60);

// One touch phase at a design point (y up, 640 x 1136).
void touchBegan(const Vec2& location);
void touchMoved(const Vec2& location);
void touchEnded(const Vec2& location);
void touchCancelled(const Vec2& location);

// Renders the current frame to a PNG; false (with a log line) on failure.
bool saveScreenshot(const std::string& path);

// --- redraw on change ---------------------------------------------------------
// Frames the director drew so far (headless: the frames a window would draw).
unsigned int drawnFrames();
// Draw every frame, changed or not (what the window did before it redrew on change).
void setRedrawEveryFrame(bool on);
// From the next frame on, every frame is also drawn into a recording. A frame
// the director skips must show exactly what the last drawn frame showed: the
// same drawing calls, or else the same pixels.
void startRedrawCheck();
void stopRedrawCheck();
// The first skipped frame that would have shown stale pixels since the start,
// as "frame N: ..."; empty when there was none.
std::string redrawCheckFailure();
// Pixels in which the last drawn frame differs from the frame drawn afresh
// now (0 when the screen is up to date); -1 when no frame was recorded.
long staleShownPixels();

// One node of the running scene, as a test or a dump sees it.
struct NodeInfo {
    Node* node = nullptr;
    std::string className;  // demangled, e.g. "Sprite", "MyLayer"
    int depth = 0;          // 0 for the running scene
    int tag = -1;
    float worldX = 0, worldY = 0;  // the anchor point in design coordinates
    float centerX = 0, centerY = 0; // the centre of the content, where a tap lands on it
    float width = 0, height = 0;   // content size, unscaled
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    bool visible = true;         // the node's own flag
    bool visibleOnScreen = true; // itself and every ancestor visible
    bool isMenuItem = false;
    bool enabled = true;         // menu items only
    int localZ = 0;
    bool isLabel = false;
    std::string text;            // labels
    Rect ink;                    // labels: where the glyphs are drawn, design coordinates; empty without ink
    std::string picture;         // sprites: the file shown
};

// Depth first from the running scene (the scene first, children in drawing
// order). Empty when nothing runs.
std::vector<NodeInfo> collectNodes();
// Depth first from a given node.
std::vector<NodeInfo> collectNodes(Node* root);
// The running scene as one JSON document.
std::string dumpSceneGraphJSON();
// Demangled dynamic class name of a node.
std::string className(const Node* node);

// The requests the game made to the audio engine, in order ("playBackgroundMusic Win.mp3 loop", ...).
std::vector<std::string> audioRequests();
void clearAudioRequests();

// Clean engine for the next test: no scene, timers, actions or listeners.
void resetEngine();

// The stores call this right after each durable write of their files (the
// rename that makes it take effect). With ZQ_KILL_AFTER_WRITES=N in the
// environment the program kills itself (SIGKILL) at the Nth such write, so a
// test can stop it between any two writes and check what a restart finds.
void durableWriteDone();
// Each step of taking the data folder again at its path (making it, locking
// it, and each step of a write that puts another holder's file aside) calls
// this right after it. With ZQ_KILL_AFTER_TAKE_STEPS=N in the environment the
// program kills itself (SIGKILL) after the Nth such step.
void takeStepDone();

}  // namespace testing
}  // namespace cocos2d
