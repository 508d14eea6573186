/*
 * Drives the Director directly so tests can step frames, send touches, save screenshots and read
 * the running scene back as NodeInfo records or JSON. A redraw check registers checkFrame as the
 * Director's frame observer. checkFrame records every frame into a RecordingRenderer and keeps the
 * last frame actually drawn as the reference. When a frame is reported as not drawn, it compares
 * that frame with the reference, first by recording and then pixel by pixel on a SoftwareCanvas.
 * Audio requests are read back from SimpleAudioEngine's log, and two environment-driven kill
 * switches end the process at a counted point.
 */
#include "testing/EngineTesting.h"

#include <cxxabi.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <typeinfo>
#include <sstream>

#include "2d/Label.h"
#include "2d/MenuItem.h"
#include "2d/Node.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/ccLog.h"
#include "platform/GLView.h"
#include "platform/HeadlessView.h"
#include "renderer/SoftwareCanvas.h"
#include "renderer/RecordingRenderer.h"

namespace cocos2d {
namespace testing {

void stepFrames(int n, float dt)
{
    Director* director = Director::getInstance();
    // Every step uses the same dt, so n=3 at 1/60 advances the scene by 0.05 s.
    for (int i = 0; i < n; ++i) {
        director->stepFrame(dt);
    }
}

namespace {
void touch(EventTouch::EventCode code, const Vec2& location)
{
    // The location is passed to the dispatcher as given, with no conversion here.
    Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(code, location);
}
}  // namespace

void touchBegan(const Vec2& location)
{
    touch(EventTouch::EventCode::BEGAN, location);
}

void touchMoved(const Vec2& location)
{
    touch(EventTouch::EventCode::MOVED, location);
}

void touchEnded(const Vec2& location)
{
    touch(EventTouch::EventCode::ENDED, location);
}

void touchCancelled(const Vec2& location)
{
    touch(EventTouch::EventCode::CANCELLED, location);
}

bool saveScreenshot(const std::string& path)
{
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view) {
        // Tests without a program: a headless view is enough to render.
        view = HeadlessView::create("screenshot");
        if (!view) {
            log("saveScreenshot: no view to render %s", escapeForLog(path).c_str());
            return false;
        }
        // The headless view stays on the Director, so later screenshots reuse it.
        director->setOpenGLView(view);
    }
    // The scene is drawn into whatever renderer renderToPNG supplies, not into a window.
    return view->renderToPNG(path, [director](Renderer* renderer) { director->drawScene(renderer); });
}

unsigned int drawnFrames()
{
    return Director::getInstance()->getDrawnFrames();
}

void setRedrawEveryFrame(bool on)
{
    Director::getInstance()->setRedrawEveryFrame(on);
}

namespace {

// shown holds the last frame drawn and fresh the current frame's recording; failure keeps only the
// first mismatch found.
struct RedrawCheck {
    RecordingRenderer shown;  // the last frame drawn: what a window shows
    RecordingRenderer fresh;
    bool recorded = false;
    unsigned int frame = 0;
    std::string failure;
};

RedrawCheck& redrawCheck()
{
    static RedrawCheck* check = new RedrawCheck();  // outlives every frame
    return *check;
}

// Pixels in which two recorded frames differ once drawn.
long differingPixels(const RecordingRenderer& a, const RecordingRenderer& b)
{
    const Size size = Director::getInstance()->getWinSize();
    // One canvas the size of the window replays both recordings in turn, and the pixels are copied
    // out after each replay.
    SoftwareCanvas canvas(int(size.width), int(size.height));
    canvas.render([&a](Renderer* renderer) { a.replay(renderer); });
    const std::vector<uint32_t> first = canvas.pixels();
    canvas.render([&b](Renderer* renderer) { b.replay(renderer); });
    const std::vector<uint32_t> second = canvas.pixels();
    if (first.size() != second.size()) {
        // When the sizes differ, every pixel of the larger buffer counts as differing.
        return long(std::max(first.size(), second.size()));
    }
    long differing = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        // The comparison yields 0 or 1, so this counts the differing pixels.
        differing += first[i] != second[i];
    }
    return differing;
}

// Called by the Director after each frame, with whether that frame was drawn to the screen.
void checkFrame(bool drawn)
{
    RedrawCheck& check = redrawCheck();
    Director* director = Director::getInstance();
    ++check.frame;
    // The scene is recorded even for skipped frames, so a skipped frame can be compared with what
    // it would have shown.
    director->drawScene(&check.fresh);
    // A drawn frame, or the first frame after a start, becomes the reference in shown.
    if (drawn || !check.recorded) {
        check.shown.takeFrom(check.fresh);
        check.recorded = true;
        return;
    }
    // The cheap recording comparison runs first, and pixels are rendered only when the recordings
    // differ and no failure is stored yet. Recordings that differ but render to the same pixels
    // are not a failure.
    if (!check.fresh.sameAs(check.shown) && check.failure.empty()) {
        const long differing = differingPixels(check.shown, check.fresh);
        if (differing > 0) {
            check.failure = "frame " + std::to_string(check.frame) + ": not drawn, but " +
                            std::to_string(differing) + " pixels differ from the frame drawn afresh";
        }
    }
    check.fresh.reset();
}

}  // namespace

void startRedrawCheck()
{
    RedrawCheck& check = redrawCheck();
    check.shown.reset();
    check.recorded = false;
    check.frame = 0;
    check.failure.clear();
    // The state is cleared before the observer is installed, so the first observed frame becomes
    // the reference.
    Director::getInstance()->setFrameDrawnObserver(checkFrame);
}

void stopRedrawCheck()
{
    Director::getInstance()->setFrameDrawnObserver(nullptr);
    RedrawCheck& check = redrawCheck();
    check.shown.reset();
    check.recorded = false;
}

std::string redrawCheckFailure()
{
    return redrawCheck().failure;
}

long staleShownPixels()
{
    RedrawCheck& check = redrawCheck();
    if (!check.recorded) {
        // -1 means no frame has been recorded since the check started.
        return -1;
    }
    RecordingRenderer now;
    Director::getInstance()->drawScene(&now);
    // A positive count means the last drawn frame no longer matches what the scene would draw now.
    return differingPixels(check.shown, now);
}

std::string className(const Node* node)
{
    if (!node) {
        return std::string();
    }
    // typeid on the dereferenced pointer gives the dynamic type, for example Sprite rather than
    // Node.
    const char* mangled = typeid(*node).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // If demangling fails, the raw mangled name is used; std::free on null does nothing.
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    const std::string prefix = "cocos2d::";
    // "cocos2d::Label" becomes "Label"; names in other namespaces keep their prefix.
    if (name.compare(0, prefix.size(), prefix) == 0) {
        name.erase(0, prefix.size());
    }
    return name;
}

namespace {

// Walks the tree depth first, each node before its children, and appendNode relies on that order
// to rebuild the nesting from the depths.
void collect(Node* node, int depth, bool ancestorsVisible, std::vector<NodeInfo>& out)
{
    NodeInfo info;
    info.node = node;
    info.className = className(node);
    info.depth = depth;
    info.tag = node->getTag();
    // The anchor in local points: anchor (0.5, 0.5) on a 100x40 node gives (50, 20), which is then
    // mapped to world space.
    Vec2 anchor(node->getAnchorPoint().x * node->getContentSize().width,
                node->getAnchorPoint().y * node->getContentSize().height);
    Vec2 world = node->convertToWorldSpace(anchor);
    info.worldX = world.x;
    info.worldY = world.y;
    Vec2 center = node->convertToWorldSpace(
        Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    info.centerX = center.x;
    info.centerY = center.y;
    info.width = node->getContentSize().width;
    info.height = node->getContentSize().height;
    info.scaleX = node->getScaleX();
    info.scaleY = node->getScaleY();
    info.rotation = node->getRotation();
    info.visible = node->isVisible();
    // A node counts as on screen only while every ancestor is visible too; the flag is passed down
    // to its children.
    info.visibleOnScreen = ancestorsVisible && node->isVisible();
    if (auto* item = dynamic_cast<MenuItem*>(node)) {
        info.isMenuItem = true;
        info.enabled = item->isEnabled();
    }
    info.localZ = node->getLocalZOrder();
    if (auto* label = dynamic_cast<Label*>(node)) {
        info.isLabel = true;
        info.text = label->getString();
        const Rect ink = label->getInkRect();
        if (ink.size.width > 0 && ink.size.height > 0) {
            // The box around the four corners, whatever the rotation.
            float minX = 0, minY = 0, maxX = 0, maxY = 0;
            const Vec2 corners[] = {ink.origin, Vec2(ink.getMaxX(), ink.getMinY()),
                                    Vec2(ink.getMinX(), ink.getMaxY()), Vec2(ink.getMaxX(), ink.getMaxY())};
            for (int i = 0; i < 4; ++i) {
                const Vec2 p = label->convertToWorldSpace(corners[i]);
                // The first corner seeds all four bounds, so the zero initial values never count.
                minX = i ? std::min(minX, p.x) : p.x;
                maxX = i ? std::max(maxX, p.x) : p.x;
                minY = i ? std::min(minY, p.y) : p.y;
                maxY = i ? std::max(maxY, p.y) : p.y;
            }
            info.ink = Rect(minX, minY, maxX - minX, maxY - minY);
        }
    }
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        info.picture = sprite->getResourceName();
    }
    out.push_back(info);
    // Children are sorted before the walk, so the list follows their sorted order rather than the
    // order they were added.
    node->sortAllChildren();
    for (Node* child : node->getChildren()) {
        collect(child, depth + 1, info.visibleOnScreen, out);
    }
}

void appendJsonString(std::ostringstream& os, const std::string& text)
{
    os << '"';
    // Bytes are copied as they are, so UTF-8 text passes through unchanged; only quotes,
    // backslashes and control bytes are escaped.
    for (unsigned char c : text) {
        switch (c) {
        case '"': os << "\\\""; break;
        case '\\': os << "\\\\"; break;
        case '\n': os << "\\n"; break;
        case '\r': os << "\\r"; break;
        case '\t': os << "\\t"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                os << buffer;
            } else {
                os << static_cast<char>(c);
            }
        }
    }
    os << '"';
}

// Writes nodes[index] and all its descendants, leaving index on the entry after them.
void appendNode(std::ostringstream& os, const std::vector<NodeInfo>& nodes, size_t& index)
{
    const NodeInfo& info = nodes[index];
    os << "{\"class\":";
    appendJsonString(os, info.className);
    os << ",\"tag\":" << info.tag << ",\"x\":" << info.worldX << ",\"y\":" << info.worldY
       << ",\"width\":" << info.width << ",\"height\":" << info.height << ",\"scaleX\":" << info.scaleX
       << ",\"scaleY\":" << info.scaleY << ",\"rotation\":" << info.rotation
       << ",\"visible\":" << (info.visible ? "true" : "false") << ",\"z\":" << info.localZ;
    if (info.isMenuItem) {
        os << ",\"enabled\":" << (info.enabled ? "true" : "false");
    }
    if (info.isLabel) {
        os << ",\"text\":";
        appendJsonString(os, info.text);
    }
    if (!info.picture.empty()) {
        os << ",\"picture\":";
        appendJsonString(os, info.picture);
    }
    os << ",\"children\":[";
    const int depth = info.depth;
    ++index;
    bool first = true;
    // Children are the entries that follow one level deeper; deeper entries are consumed by the
    // recursive call. With depths 0, 1, 2, 1, the root gets two children, and the first of them
    // has one child.
    while (index < nodes.size() && nodes[index].depth == depth + 1) {
        if (!first) {
            os << ',';
        }
        first = false;
        appendNode(os, nodes, index);
    }
    os << "]}";
}

}  // namespace

std::vector<NodeInfo> collectNodes(Node* root)
{
    std::vector<NodeInfo> out;
    if (root) {
        collect(root, 0, true, out);
    }
    return out;
}

std::vector<NodeInfo> collectNodes()
{
    return collectNodes(Director::getInstance()->getRunningScene());
}

std::string dumpSceneGraphJSON()
{
    std::vector<NodeInfo> nodes = collectNodes();
    std::ostringstream os;
    if (nodes.empty()) {
        // When no scene is running, the result is the JSON literal null.
        os << "null";
    } else {
        size_t index = 0;
        appendNode(os, nodes, index);
    }
    return os.str();
}

std::vector<std::string> audioRequests()
{
    using CocosDenshion::SimpleAudioEngine;
    std::vector<std::string> out;
    for (const auto& request : SimpleAudioEngine::getRequestLog()) {
        // A request becomes one line, such as its kind name, then the file, then "loop".
        std::string line = SimpleAudioEngine::requestKindName(request.kind);
        if (!request.file.empty()) {
            line += " " + request.file;
        }
        if (request.loop) {
            line += " loop";
        }
        out.push_back(line);
    }
    return out;
}

void clearAudioRequests()
{
    CocosDenshion::SimpleAudioEngine::clearRequestLog();
}

void resetEngine()
{
    Director::resetForTesting();
}

namespace {

// A kill switch: the number N in the environment variable (read once), and
// how many times the point was passed; the program kills itself (SIGKILL) on
// the Nth.
class KillSwitch {
public:
    explicit KillSwitch(const char* variable)
    {
        const char* text = std::getenv(variable);
        // An unset or non-numeric variable gives 0, which leaves the switch disarmed.
        _killAt = text ? std::strtol(text, nullptr, 10) : 0L;
    }
    void passed()
    {
        // Only a positive N arms the switch, and only then are passes counted. The atomic
        // increment gives each pass its own number, so exactly one pass can reach N.
        if (_killAt > 0 && ++_passed == _killAt) {
            ::kill(::getpid(), SIGKILL);
        }
    }

private:
    long _killAt = 0;
    std::atomic<long> _passed{0};
};

}  // namespace

void durableWriteDone()
{
    // A function-local static, so the variable is read on the first pass only.
    static KillSwitch afterWrites("ZQ_KILL_AFTER_WRITES");
    afterWrites.passed();
}

void takeStepDone()
{
    static KillSwitch afterSteps("ZQ_KILL_AFTER_TAKE_STEPS");
    afterSteps.passed();
}

}  // namespace testing
}  // namespace cocos2d
