#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/AutoreleaseCreate.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/Vector.h"
#include "base/ccTypes.h"

namespace cocos2d {

class Action;
class ActionManager;
class Director;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Touch;

// What a parent hands down while drawing: its world transform and, when it
// cascades, its displayed colour and opacity.
struct DrawContext {
    AffineTransform transform;
    Color3B color;
    uint8_t opacity = 255;
};

// A node of the scene graph. Coordinates: y up, origin bottom-left; a node's
// position is where its anchor point sits in its parent's space, whose origin
// is the parent's lower-left content corner.
class Node : public Ref {
public:
    static const int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();

    // "<ClassName | Tag = n>", for log lines.
    virtual std::string getDescription() const;

    // --- properties -------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void getPosition(float* x, float* y) const { *x = _position.x; *y = _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const
    {
        return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
    }
    // Scenes, layers and menus place themselves by their lower-left corner.
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float scale);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Degrees, positive clockwise, about the anchor point.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }

    virtual void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

    int getLocalZOrder() const { return _localZOrder; }
    int getZOrder() const { return _localZOrder; }
    virtual void setLocalZOrder(int z);
    void setZOrder(int z) { setLocalZOrder(z); }

    // Colour and opacity; the displayed values are multiplied by the parent's
    // displayed values when the parent cascades.
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    // The colour and opacity this node is drawn with (walks up the cascade).
    Color3B getDisplayedColor() const;
    uint8_t getDisplayedOpacity() const;

    // --- tree --------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    // First direct child with the tag (not recursive), or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Vector<Node*>& getChildren() { return _children; }
    const Vector<Node*>& getChildren() const { return _children; }
    ssize_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    void setParent(Node* parent) { _parent = parent; }
    // Gives a child a new z; it then draws after the children of equal z.
    virtual void reorderChild(Node* child, int localZOrder);
    // The scene this node is in, or null when it is in none.
    Scene* getScene() const;
    // Children sorted for drawing: ascending z, ties in insertion order.
    void sortAllChildren();

    // --- lifecycle ---------------------------------------------------------
    // Called when the node joins the running scene (children too): resumes
    // its timers, actions and listeners. onExit pauses them.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops every action and timer of the subtree.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // --- actions -----------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag);
    ssize_t getNumberOfRunningActions() const;
    ActionManager* getActionManager() const { return _actionManager; }

    // --- scheduling ----------------------------------------------------------
    // Timers of a node are paused while it is not running.
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                  float delay, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(SEL_SCHEDULE selector);
    void unschedule(const std::string& key);
    void scheduleUpdate();
    // Lower priorities update first; scheduleUpdate is priority 0.
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // Every timer and the per-frame update of this node (not its actions).
    void unscheduleAllSelectors();
    void unscheduleAllCallbacks() { unscheduleAllSelectors(); }
    bool isScheduled(SEL_SCHEDULE selector) const;
    bool isScheduled(const std::string& key) const;
    // Called every frame after scheduleUpdate.
    virtual void update(float dt);
    void pause();   // timers, actions and listeners of this node
    void resume();
    void pauseSchedulerAndActions() { pause(); }
    void resumeSchedulerAndActions() { resume(); }
    Scheduler* getScheduler() const { return _scheduler; }
    // Moving a node to another scheduler, action manager or dispatcher drops
    // what it had with the old one.
    void setScheduler(Scheduler* scheduler);
    void setActionManager(ActionManager* actionManager);
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    void setEventDispatcher(EventDispatcher* dispatcher);

    // --- geometry ------------------------------------------------------------
    // Content rectangle through the node-to-parent transform, axis-aligned.
    Rect getBoundingBox() const;
    AffineTransform getNodeToParentAffineTransform() const;
    AffineTransform getParentToNodeAffineTransform() const;
    AffineTransform getNodeToWorldAffineTransform() const;
    AffineTransform getWorldToNodeAffineTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The touch's location in this node's space (from its lower-left corner,
    // or from its anchor point for the AR form).
    Vec2 convertTouchToNodeSpace(Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(Touch* touch) const;

    // --- drawing -------------------------------------------------------------
    // Draws this node and its subtree: children with negative z first, then
    // the node itself, then the rest. Invisible subtrees are skipped.
    virtual void visit(Renderer* renderer, const DrawContext& parent);
    // Draws the node's own content; `context` holds its world transform and
    // displayed colour and opacity.
    virtual void draw(Renderer* renderer, const DrawContext& context);

    // Order in which the last frame drew this node (for touch priority).
    unsigned int getDrawOrder() const { return _drawOrder; }

    Node();
    ~Node() override;

protected:
    // Something this node draws changed: the next frame is drawn (see
    // Director::setNeedsRedraw). Setters of drawn state go through these.
    static void drawnChanged();
    template <class T>
    static void assignDrawn(T& field, const T& value)
    {
        if (!(field == value)) {
            field = value;
            drawnChanged();
        }
    }

    void insertChild(Node* child, int z);
    void detachChild(Node* child, ssize_t index, bool cleanup);

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    bool _visible = true;
    bool _ignoreAnchorPointForPosition = false;
    int _tag = INVALID_TAG;
    std::string _name;
    void* _userData = nullptr;
    int _localZOrder = 0;
    unsigned int _orderOfArrival = 0;
    unsigned int _drawOrder = 0;
    bool _reorderChildDirty = false;

    Color3B _realColor = Color3B(255, 255, 255);
    uint8_t _realOpacity = 255;
    bool _cascadeColorEnabled = false;
    bool _cascadeOpacityEnabled = false;

    Node* _parent = nullptr;
    Vector<Node*> _children;
    bool _running = false;

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
};

}  // namespace cocos2d

// Two-phase construction: new, init, autorelease; null when init fails.
#define CREATE_FUNC(__TYPE__)                                               \
    static __TYPE__* create()                                               \
    {                                                                       \
        __TYPE__* pRet = new (std::nothrow) __TYPE__();                     \
        return ::cocos2d::autoreleaseIfInit(pRet, pRet && pRet->init());    \
    }
