/*
 * Reads the engine's node trees to answer what a player sees: scene and layer names, readable
 * texts, overlapping or out-of-area labels, awkward line breaks, nodes by tag with their pictures
 * and centres, and a JSON dump of it all. Each walk starts from roots(): during a transition these
 * are the outgoing and then the incoming scene, otherwise the running scene, followed by the
 * notification node when the engine has one. Each walk goes through testing::collectNodes, whose
 * NodeInfo records carry visibility, text, ink box and picture. Overlay texts and kinds come from
 * standin::shownOverlays. Word-wrapped titles are chains of labels nested in labels, followed from
 * their head by chainText, chainHead and chainLines.
 */
#include "SceneInspector.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/prettywriter.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "2d/Label.h"
#include "2d/Layer.h"
#include "2d/MenuItemSprite.h"
#include "2d/Node.h"
#include "2d/Scene.h"
#include "2d/TransitionScene.h"
#include "StandInControl.h"
#include "base/Director.h"
#include "testing/EngineTesting.h"

using cocos2d::Node;
namespace testing = cocos2d::testing;

namespace {

// The notification node arrives with a later director; use it when it is there.
template <typename D>
auto notificationNodeOf(D* director, int) -> decltype(director->getNotificationNode()) {
    // Chosen whenever D has getNotificationNode. The call site passes 0, an int, so this overload
    // wins when its return type can be formed; otherwise substitution fails and the long overload
    // answers nullptr.
    return director->getNotificationNode();
}
template <typename D>
Node* notificationNodeOf(D*, long) {
    return nullptr;
}

// A button's pictures carry the engine's own tags (1 to 3); they are parts of
// the button, not the nodes a script means by a tag.
bool isButtonPicture(const Node* node) {
    // Only a direct child of a MenuItemSprite that fills one of its three image slots counts; any
    // other child of the button keeps its tag.
    const auto* item = dynamic_cast<const cocos2d::MenuItemSprite*>(node->getParent());
    return item && (node == item->getNormalImage() || node == item->getSelectedImage() ||
                    node == item->getDisabledImage());
}

cocos2d::Scene* shownScene() {
    cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
    // During a transition the incoming scene is treated as shown; a transition with no in-scene
    // gives null.
    if (auto* t = dynamic_cast<cocos2d::TransitionScene*>(scene)) return t->getInScene();
    return scene;
}

// The text of a label and of the labels nested in it, in drawing order;
// with `lines`, a "\n" before each label that starts a line of a wrapped
// title (it stands below its parent, not beside it).
std::string chainText(Node* root, bool lines = false) {
    std::string text;
    // A label joins only when it is the root or its parent already joined. Parents are visited
    // before children, so labels hanging on a hidden label or on a non-label node are dropped.
    std::set<const Node*> inChain;
    for (const testing::NodeInfo& info : testing::collectNodes(root)) {
        if (!info.isLabel || !info.visible) continue;
        if (info.node != root && !inChain.count(info.node->getParent())) continue;
        inChain.insert(info.node);
        // Example: root "Hello" with a child "world" at (0, -30) gives "Helloworld", or
        // "Hello\nworld" with lines.
        if (lines && info.node != root && info.node->getPosition().x == 0 && info.node->getPosition().y < 0)
            text += "\n";
        text += info.text;
    }
    return text;
}

bool isLabel(const Node* node) { return dynamic_cast<const cocos2d::Label*>(node) != nullptr; }

// The first label of the word-wrapped title a label belongs to (itself when
// it stands alone).
Node* chainHead(Node* node) {
    while (node->getParent() && isLabel(node->getParent())) node = node->getParent();
    // The loop stops at a node with no parent or a non-label parent, so a standalone label is its
    // own head.
    return node;
}

// The lines of a word-wrapped title, hidden or not: a label placed straight
// below the one it hangs on starts a line.
std::vector<std::string> chainLines(Node* head) {
    // Starts with one empty line to take the head's text. Unlike chainText it ignores visibility,
    // so hidden labels of a chain still count.
    std::vector<std::string> lines(1);
    std::set<const Node*> inChain;
    for (const testing::NodeInfo& info : testing::collectNodes(head)) {
        if (!info.isLabel) continue;
        if (info.node != head && !inChain.count(info.node->getParent())) continue;
        inChain.insert(info.node);
        const bool startsLine = info.node->getPosition().x == 0 && info.node->getPosition().y < 0;
        if (info.node != head && startsLine) lines.emplace_back();
        lines.back() += info.text;
    }
    return lines;
}

// Which of a label's lines the layout began by wrapping, rather than the
// text by a line break of its own: a wrapped line continues the paragraph
// (the text between line breaks) that the lines before it have not used up.
std::vector<bool> wrappedLines(const std::string& text, const std::vector<std::string>& lines) {
    std::vector<bool> wrapped(lines.size(), false);
    std::istringstream paragraphs(text);
    std::string rest;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Drops the blanks a wrap leaves at the start of the remainder. When nothing but blanks is
        // left, npos is clamped by min and everything is erased.
        rest.erase(0, std::min(rest.find_first_not_of(' '), rest.size()));
        // An empty remainder means the previous paragraph is used up, so this line opens the next
        // paragraph and is not wrapped. Trace: text "ab cd\nef" with lines ab, cd, ef gives false,
        // true, false.
        if (rest.empty()) {
            std::getline(paragraphs, rest);
        } else {
            wrapped[i] = true;
        }
        // Consumes the line when the remainder begins with it. Otherwise the whole remainder is
        // dropped, so the next line starts a fresh paragraph instead of being matched against
        // stale text.
        rest.erase(0, rest.compare(0, lines[i].size(), lines[i]) == 0 ? lines[i].size() : rest.size());
    }
    return wrapped;
}

// The marks that close what they follow and so never start a line.
bool startsWithClosingPunctuation(const std::string& line) {
    static const char* const kClosing[] = {"，", "。", "、", "？", "！", "：", "；", "）", "」", "』", "》", "”",
                                           "’", "】", "〉", "〕", "］", "｝", "．", "…", ",", ".", "?", "!",
                                           ":", ";", ")", "]", "}"};
    size_t start = 0;
    for (;;) {
        if (line.compare(start, 1, " ") == 0) start += 1;
        else if (line.compare(start, 3, "\u3000") == 0) start += 3;
        else break;
    }
    // Each mark is compared over its own byte length, so multi-byte marks match whole; on a line
    // too short the comparison simply fails.
    for (const char* closing : kClosing)
        if (line.compare(start, std::char_traits<char>::length(closing), closing) == 0) return true;
    return false;
}

}  // namespace

std::vector<Node*> SceneInspector::roots() {
    std::vector<Node*> out;
    cocos2d::Director* director = cocos2d::Director::getInstance();
    cocos2d::Scene* scene = director->getRunningScene();
    // The outgoing scene is listed before the incoming one, so walks and findByTag meet its nodes
    // first.
    if (auto* t = dynamic_cast<cocos2d::TransitionScene*>(scene)) {
        if (t->getOutScene()) out.push_back(t->getOutScene());
        if (t->getInScene()) out.push_back(t->getInScene());
    } else if (scene) {
        out.push_back(scene);
    }
    if (Node* overlays = notificationNodeOf(director, 0)) out.push_back(overlays);
    return out;
}

SceneInspector::SceneName SceneInspector::runningScene() {
    SceneName name;
    cocos2d::Scene* running = cocos2d::Director::getInstance()->getRunningScene();
    // The transition's name is taken from the running scene before shownScene swaps in the
    // incoming one.
    if (dynamic_cast<cocos2d::TransitionScene*>(running)) name.transition = testing::className(running);
    cocos2d::Scene* scene = shownScene();
    if (!scene) return name;
    name.scene = testing::className(scene);
    // Only the first Layer child names the screen; later layers are ignored.
    for (Node* child : scene->getChildren()) {
        if (dynamic_cast<cocos2d::Layer*>(child)) {
            name.layer = testing::className(child);
            break;
        }
    }
    return name;
}

bool SceneInspector::sceneMatches(const SceneName& seen, const std::string& name) {
    // A screen that is a Scene subclass itself (the main menu) is named by the
    // scene; the others by the layer the plain scene holds. While a
    // transition runs, its own class names it too.
    return (!seen.layer.empty() && seen.layer == name) || seen.scene == name ||
           (!seen.transition.empty() && seen.transition == name);
}

std::string SceneInspector::describe(const SceneName& seen) {
    if (seen.scene.empty()) return "no running scene";
    // Example: layer L in scene S during transition T gives "L (in S) coming in through T".
    std::string s = seen.layer.empty() ? seen.scene : seen.layer + " (in " + seen.scene + ")";
    if (!seen.transition.empty()) s += " coming in through " + seen.transition;
    return s;
}

std::vector<std::string> SceneInspector::shownTexts() {
    std::vector<std::string> texts;
    for (Node* root : roots()) {
        for (const testing::NodeInfo& info : testing::collectNodes(root)) {
            // Each on-screen label adds its own text, so a chain's pieces appear both singly and
            // joined.
            if (!info.isLabel || !info.visibleOnScreen) continue;
            texts.push_back(info.text);
            // A label whose parent is not a Label heads a title. Whole-chain forms are added only
            // when they differ from the form before, so a label without label children adds
            // nothing more.
            const bool titleHead = !dynamic_cast<cocos2d::Label*>(info.node->getParent());
            if (titleHead && !info.node->getChildren().empty()) {
                std::string whole = chainText(info.node);
                if (whole != info.text) texts.push_back(whole);
                std::string lined = chainText(info.node, true);
                if (lined != whole) texts.push_back(lined);
            }
        }
    }
    for (const standin::OverlayInfo& overlay : standin::shownOverlays()) {
        texts.insert(texts.end(), overlay.texts.begin(), overlay.texts.end());
    }
    return texts;
}

std::vector<SceneInspector::Overlap> SceneInspector::overlappingLabels(float tolerance) {
    std::vector<testing::NodeInfo> inked;
    for (Node* root : roots()) {
        for (const testing::NodeInfo& info : testing::collectNodes(root)) {
            if (info.isLabel && info.visibleOnScreen && info.ink.size.width > 0) inked.push_back(info);
        }
    }
    std::vector<Overlap> out;
    for (size_t i = 0; i < inked.size(); ++i) {
        // j starts past i, so each pair is tested once, in collection order.
        for (size_t j = i + 1; j < inked.size(); ++j) {
            const cocos2d::Rect& a = inked[i].ink;
            const cocos2d::Rect& b = inked[j].ink;
            // Overlap along each axis; a negative value means the boxes are apart. Example: ink
            // [0,100]x[0,20] and [90,150]x[10,40] give w 10 and h 10, reported at tolerance 5 but
            // not at 10, since both must strictly exceed it.
            const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
            const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
            if (w > tolerance && h > tolerance) out.push_back(Overlap{inked[i].text, inked[j].text, w, h});
        }
    }
    return out;
}

std::vector<SceneInspector::BadBreak> SceneInspector::badLineBreaks() {
    std::vector<BadBreak> out;
    for (Node* root : roots()) {
        for (const testing::NodeInfo& info : testing::collectNodes(root)) {
            // Labels nested in a label are reached through their head, so only heads and
            // standalone labels are walked here.
            if (!info.isLabel || isLabel(info.node->getParent())) continue;
            // A chain's lines come from its nested labels, and all of them count as wrapped. A
            // plain label (info.isLabel already checked) uses the engine's layout lines, and
            // wrappedLines decides which of them began by wrapping.
            const bool chain = std::any_of(info.node->getChildren().begin(), info.node->getChildren().end(), isLabel);
            const std::vector<std::string> lines =
                chain ? chainLines(info.node) : static_cast<cocos2d::Label*>(info.node)->getLines();
            const std::vector<bool> wrapped =
                chain ? std::vector<bool>(lines.size(), true) : wrappedLines(info.text, lines);
            std::string whole;
            for (const std::string& line : lines) whole += (whole.empty() ? "" : "\n") + line;
            for (size_t i = 1; i < lines.size(); ++i)
                if (wrapped[i] && startsWithClosingPunctuation(lines[i]))
                    out.push_back(BadBreak{whole, static_cast<int>(i + 1), lines[i]});
        }
    }
    return out;
}

std::vector<SceneInspector::Outside> SceneInspector::labelsOutside(float minX, float minY, float maxX, float maxY) {
    std::vector<Outside> out;
    for (Node* root : roots()) {
        for (const testing::NodeInfo& info : testing::collectNodes(root)) {
            if (!info.isLabel || !info.visibleOnScreen || info.ink.size.width <= 0) continue;
            const cocos2d::Rect& ink = info.ink;
            // Edges count as inside: ink reaching exactly maxX passes.
            if (ink.getMinX() >= minX && ink.getMinY() >= minY && ink.getMaxX() <= maxX && ink.getMaxY() <= maxY)
                continue;
            // whole is the visible text of the chain the label belongs to, read from its head.
            out.push_back(Outside{info.text, chainText(chainHead(info.node)), ink.getMinX(), ink.getMinY(),
                                  ink.getMaxX(), ink.getMaxY()});
        }
    }
    return out;
}

Node* SceneInspector::findByTag(int tag, bool visibleOnly) {
    for (Node* root : roots()) {
        for (const testing::NodeInfo& info : testing::collectNodes(root)) {
            // Image slots of buttons are skipped so that a script's tag 1 to 3 is not matched by
            // them; hidden nodes still match unless visibleOnly is set.
            if (info.tag != tag || isButtonPicture(info.node)) continue;
            if (visibleOnly && !info.visibleOnScreen) continue;
            return info.node;
        }
    }
    return nullptr;
}

bool SceneInspector::isShown(const Node* node) {
    // Any invisible ancestor hides the node; a null node skips the loop and gives false.
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return node != nullptr;
}

std::string SceneInspector::pictureOf(Node* node) {
    if (!node) return "";
    for (const testing::NodeInfo& info : testing::collectNodes(node)) {
        if (info.picture.empty()) continue;
        // The node's own picture is returned even when the node is hidden; a descendant's only
        // when it is visible on screen.
        if (info.node == node || info.visibleOnScreen) return info.picture;
    }
    return "";
}

bool SceneInspector::centreOf(Node* node, float* x, float* y) {
    if (!node) return false;
    const cocos2d::Size& size = node->getContentSize();
    // The centre of the content box, converted from node space to world space. A null node gives
    // false and leaves x and y untouched.
    const cocos2d::Vec2 centre = node->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2));
    *x = centre.x;
    *y = centre.y;
    return true;
}

std::vector<std::string> SceneInspector::overlayKinds() {
    std::vector<std::string> kinds;
    for (const standin::OverlayInfo& overlay : standin::shownOverlays()) kinds.push_back(overlay.kind);
    return kinds;
}

std::string SceneInspector::dumpJSON() {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.SetIndent(' ', 1);
    // Passes the length explicitly, so bytes after an embedded NUL are kept.
    auto str = [&w](const std::string& s) { w.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size())); };

    const SceneName scene = runningScene();
    w.StartObject();
    w.Key("scene");
    str(scene.scene);
    w.Key("layer");
    str(scene.layer);
    // layer is always written, empty when there is none; transition only while one runs.
    if (!scene.transition.empty()) {
        w.Key("transition");
        str(scene.transition);
    }
    w.Key("nodes");
    w.StartArray();
    for (Node* root : roots()) {
        for (const testing::NodeInfo& info : testing::collectNodes(root)) {
            w.StartObject();
            w.Key("class");
            str(info.className);
            w.Key("depth");
            w.Int(info.depth);
            w.Key("tag");
            w.Int(info.tag);
            w.Key("x");
            w.Double(info.worldX);
            w.Key("y");
            w.Double(info.worldY);
            w.Key("width");
            w.Double(info.width);
            w.Key("height");
            w.Double(info.height);
            w.Key("scaleX");
            w.Double(info.scaleX);
            w.Key("scaleY");
            w.Double(info.scaleY);
            w.Key("rotation");
            w.Double(info.rotation);
            w.Key("visible");
            w.Bool(info.visible);
            w.Key("onScreen");
            w.Bool(info.visibleOnScreen);
            w.Key("z");
            w.Int(info.localZ);
            // Optional keys appear only where they apply: enabled for menu items, text for labels,
            // ink as [minX, minY, maxX, maxY] when its width is positive, and picture when
            // non-empty.
            if (info.isMenuItem) {
                w.Key("enabled");
                w.Bool(info.enabled);
            }
            if (info.isLabel) {
                w.Key("text");
                str(info.text);
                if (info.ink.size.width > 0) {
                    w.Key("ink");
                    w.StartArray();
                    for (float v : {info.ink.getMinX(), info.ink.getMinY(), info.ink.getMaxX(), info.ink.getMaxY()})
                        w.Double(v);
                    w.EndArray();
                }
            }
            if (!info.picture.empty()) {
                w.Key("picture");
                str(info.picture);
            }
            w.EndObject();
        }
    }
    w.EndArray();
    w.Key("overlays");
    w.StartArray();
    for (const standin::OverlayInfo& overlay : standin::shownOverlays()) {
        w.StartObject();
        w.Key("kind");
        str(overlay.kind);
        w.Key("texts");
        w.StartArray();
        for (const std::string& t : overlay.texts) str(t);
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    // A newline follows the JSON document.
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}
