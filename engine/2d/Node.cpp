/*
 * Scene graph node. It keeps transform, colour and visibility properties, a child list ordered by
 * z order and then arrival order, and links to the director's scheduler, action manager and event
 * dispatcher. The tree methods attach and detach children and run onEnter and onExit for nodes on
 * a running stage. Those callbacks can change the tree, so the loops walk copies and check each
 * child's parent again. visit() sorts the children lazily, draws negative z children first, then
 * the node, then the rest, and multiplies colour and opacity down the tree.
 */
#include "2d/Node.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <typeinfo>

#include "2d/ActionManager.h"
#include "2d/Scene.h"
#include "base/AutoreleaseCreate.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/Scheduler.h"
#include "base/Touch.h"
#include "base/ccLog.h"

namespace cocos2d {

namespace {

// Global counters: order of arrival breaks z ties; draw order feeds touch
// priority and dumps.
unsigned int s_globalOrderOfArrival = 0;
// Incremented on each draw, so a later value means drawn later in the frame.
unsigned int s_globalDrawOrder = 0;

inline uint8_t mul255(uint8_t a, uint8_t b)
{
    // Multiplies two 0–255 values with rounding. For example, 200 and 128 give (25600+127)/255 =
    // 100, and 255 and 255 give 255.
    return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

inline Color3B mulColor(const Color3B& a, const Color3B& b)
{
    return Color3B(mul255(a.r, b.r), mul255(a.g, b.g), mul255(a.b, b.b));
}

inline bool drawsBefore(const Node* a, const Node* b, unsigned int arrivalA, unsigned int arrivalB)
{
    // Lower z draws first. On equal z, the earlier arrival draws first, which keeps the sort
    // stable.
    if (a->getLocalZOrder() != b->getLocalZOrder()) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    }
    return arrivalA < arrivalB;
}

}  // namespace

const int Node::INVALID_TAG;

Node::Node()
{
    Director* director = Director::getInstance();
    // The three services are taken from the director at construction; the setters below can
    // replace them.
    _scheduler = director->getScheduler();
    _actionManager = director->getActionManager();
    _eventDispatcher = director->getEventDispatcher();
}

Node::~Node()
{
    for (Node* child : _children) {
        // Children outliving this node are left with no parent instead of a dangling one.
        child->_parent = nullptr;
    }
    // Actions hold their target, so a dying node has none left; timers and
    // listeners do not hold it and must go with it.
    if (_scheduler) {
        _scheduler->unscheduleAllForTarget(this);
    }
    if (_eventDispatcher) {
        _eventDispatcher->removeEventListenersForTarget(this);
    }
}

Node* Node::create()
{
    Node* node = new (std::nothrow) Node();
    return autoreleaseIfInit(node, node && node->init());
}

bool Node::init()
{
    return true;
}

std::string Node::getDescription() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangled buffer is allocated by the runtime. The result is used only on status 0 and is
    // freed either way, since free(nullptr) does nothing.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    const std::string prefix = "cocos2d::";
    // Drops the namespace, so for example a cocos2d::Sprite with tag 3 gives "<Sprite | Tag = 3>".
    if (name.compare(0, prefix.size(), prefix) == 0) {
        name.erase(0, prefix.size());
    }
    return "<" + name + " | Tag = " + std::to_string(_tag) + ">";
}

// --- properties ---------------------------------------------------------------

void Node::setPosition(const Vec2& position)
{
    // Property setters go through assignDrawn.
    assignDrawn(_position, position);
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    assignDrawn(_anchorPoint, anchor);
}

void Node::ignoreAnchorPointForPosition(bool ignore)
{
    assignDrawn(_ignoreAnchorPointForPosition, ignore);
}

void Node::setContentSize(const Size& size)
{
    assignDrawn(_contentSize, size);
}

void Node::setScale(float scale)
{
    assignDrawn(_scaleX, scale);
    // Both axes get the same value.
    assignDrawn(_scaleY, scale);
}

void Node::setScale(float sx, float sy)
{
    assignDrawn(_scaleX, sx);
    assignDrawn(_scaleY, sy);
}

void Node::setScaleX(float sx)
{
    assignDrawn(_scaleX, sx);
}

void Node::setScaleY(float sy)
{
    assignDrawn(_scaleY, sy);
}

void Node::setRotation(float degrees)
{
    assignDrawn(_rotation, degrees);
}

void Node::setVisible(bool visible)
{
    assignDrawn(_visible, visible);
}

void Node::setColor(const Color3B& color)
{
    assignDrawn(_realColor, color);
}

void Node::setOpacity(uint8_t opacity)
{
    assignDrawn(_realOpacity, opacity);
}

void Node::setCascadeColorEnabled(bool on)
{
    assignDrawn(_cascadeColorEnabled, on);
}

void Node::setCascadeOpacityEnabled(bool on)
{
    assignDrawn(_cascadeOpacityEnabled, on);
}

void Node::drawnChanged()
{
    // Every drawn change asks the director for a redraw.
    Director::setNeedsRedraw();
}

void Node::setLocalZOrder(int z)
{
    _localZOrder = z;
    if (_parent) {
        // Even the same z moves the node after its equals in drawing order.
        drawnChanged();
        // A node given a new z goes after its equals, as if added again.
        _orderOfArrival = ++s_globalOrderOfArrival;
        // The parent sorts lazily on its next visit.
        _parent->_reorderChildDirty = true;
    }
}

Color3B Node::getDisplayedColor() const
{
    if (_parent && _parent->_cascadeColorEnabled) {
        return mulColor(_realColor, _parent->getDisplayedColor());
    }
    return _realColor;
}

uint8_t Node::getDisplayedOpacity() const
{
    if (_parent && _parent->_cascadeOpacityEnabled) {
        return mul255(_realOpacity, _parent->getDisplayedOpacity());
    }
    return _realOpacity;
}

// --- tree ---------------------------------------------------------------------

void Node::addChild(Node* child)
{
    if (child) {
        // Keeps the child's own z order and tag.
        addChild(child, child->_localZOrder, child->_tag);
    }
}

void Node::addChild(Node* child, int localZOrder)
{
    if (child) {
        addChild(child, localZOrder, child->_tag);
    }
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    // Adding a node to itself is refused like a null child.
    if (!child || child == this) {
        log("addChild: no child to add");
        return;
    }
    // A child must be detached first; it is never moved silently from another parent.
    if (child->_parent) {
        log("addChild: the child already has a parent");
        return;
    }
    child->_tag = tag;
    // The tag is set before the insert, so it is in place when onEnter runs.
    insertChild(child, localZOrder);
    // Only a running parent starts the child's lifecycle. Otherwise the child enters together with
    // the parent.
    if (_running) {
        child->onEnter();
        // The child may have been removed again inside its onEnter.
        if (child->_parent == this && child->_running) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::insertChild(Node* child, int z)
{
    drawnChanged();
    _reorderChildDirty = true;
    // Appended at the end; the dirty flag lets sortAllChildren move it to its z position.
    _children.pushBack(child);
    child->_localZOrder = z;
    // A fresh arrival number puts the child after every existing sibling with the same z.
    child->_orderOfArrival = ++s_globalOrderOfArrival;
    child->_parent = this;
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child) {
        return;
    }
    // A node that is not a child is ignored.
    ssize_t index = _children.getIndex(child);
    if (index >= 0) {
        detachChild(child, index, cleanup);
    }
}

void Node::detachChild(Node* child, ssize_t /*index*/, bool cleanup)
{
    // The child's own exit code may remove it (or others) again; hold it and
    // look its index up afresh at the end.
    child->retain();
    // Exit callbacks run only if both parent and child are on stage.
    if (_running && child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // Skipped if a callback already detached the child or moved it elsewhere.
    if (child->_parent == this) {
        drawnChanged();
        child->_parent = nullptr;
        ssize_t now = _children.getIndex(child);
        if (now >= 0) {
            _children.erase(now);
        }
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    Node* child = getChildByTag(tag);
    if (child) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    if (!_children.empty()) {
        drawnChanged();
    }
    Vector<Node*> old;
    // Swapping out first means callbacks that touch _children see an empty list, not the one being
    // walked.
    old.swap(_children);
    _reorderChildDirty = false;
    for (Node* child : old) {
        // Skips children that an earlier child's callbacks already moved to another parent.
        if (child->_parent != this) {
            continue;
        }
        if (_running && child->_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) {
            child->cleanup();
        }
        if (child->_parent == this) {
            child->_parent = nullptr;
        }
    }
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (_parent) {
        // A node with no parent is left as is.
        _parent->removeChild(this, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    Node* child = getChildByName(name);
    if (child) {
        removeChild(child, cleanup);
    }
}

void Node::reorderChild(Node* child, int localZOrder)
{
    // Only direct children are reordered. setLocalZOrder gives the child a new arrival number, so
    // it goes after its z equals.
    if (child && child->_parent == this) {
        child->setLocalZOrder(localZOrder);
    }
}

Scene* Node::getScene() const
{
    const Node* top = this;
    // Climbs to the root. The result is null when the root is not a Scene, for example a subtree
    // that is not attached to any scene.
    while (top->_parent) {
        top = top->_parent;
    }
    return dynamic_cast<Scene*>(const_cast<Node*>(top));
}

Node* Node::getChildByTag(int tag) const
{
    // Returns the first match in current child order; duplicate tags hide later children.
    for (Node* child : _children) {
        if (child->_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    for (Node* child : _children) {
        if (child->_name == name) {
            return child;
        }
    }
    return nullptr;
}

void Node::sortAllChildren()
{
    if (!_reorderChildDirty) {
        return;
    }
    // Insertion sort: children are nearly always in order already, and this
    // neither allocates nor touches reference counts.
    auto first = _children.begin();
    auto last = _children.end();
    // Starts at the second element. The check avoids computing begin+1 on an empty list.
    for (auto it = first + (first == last ? 0 : 1); it < last; ++it) {
        Node* node = *it;
        auto hole = it;
        while (hole > first) {
            Node* prev = *(hole - 1);
            // Stops at the first earlier node that should not follow this one, so equal keys keep
            // their order.
            if (!drawsBefore(node, prev, node->_orderOfArrival, prev->_orderOfArrival)) {
                break;
            }
            *hole = prev;
            --hole;
        }
        *hole = node;
    }
    _reorderChildDirty = false;
}

// --- lifecycle ----------------------------------------------------------------

void Node::onEnter()
{
    _running = true;
    if (!_children.empty()) {
        // Iterates a copy, since a child's onEnter may add or remove children. The checks skip
        // children that have left or have already entered.
        Vector<Node*> children(_children);
        for (Node* child : children) {
            if (child->_parent == this && !child->_running) {
                child->onEnter();
            }
        }
    }
    // Resumes timers, actions and listeners only after all children have entered.
    resume();
}

void Node::onEnterTransitionDidFinish()
{
    if (!_children.empty()) {
        Vector<Node*> children(_children);
        for (Node* child : children) {
            if (child->_parent == this) {
                child->onEnterTransitionDidFinish();
            }
        }
    }
}

void Node::onExitTransitionDidStart()
{
    if (!_children.empty()) {
        Vector<Node*> children(_children);
        for (Node* child : children) {
            if (child->_parent == this) {
                child->onExitTransitionDidStart();
            }
        }
    }
}

void Node::onExit()
{
    // Pauses first, so no timer or action of this node runs while its children exit.
    pause();
    _running = false;
    if (!_children.empty()) {
        Vector<Node*> children(_children);
        for (Node* child : children) {
            if (child->_parent == this && child->_running) {
                child->onExit();
            }
        }
    }
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAllSelectors();
    if (!_children.empty()) {
        Vector<Node*> children(_children);
        for (Node* child : children) {
            // Recurses over every child in the copy without a parent check, stopping actions and
            // timers through the whole subtree.
            child->cleanup();
        }
    }
}

// --- actions ------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    if (!action) {
        log("runAction: no action");
        return nullptr;
    }
    // Passes !_running, so an action on a node that is not on stage is handed to the action
    // manager flagged as off stage. onEnter's resume() later resumes the target.
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions()
{
    _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    if (action) {
        _actionManager->removeAction(action);
    }
}

void Node::stopActionByTag(int tag)
{
    _actionManager->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag)
{
    return _actionManager->getActionByTag(tag, this);
}

ssize_t Node::getNumberOfRunningActions() const
{
    return _actionManager->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling ---------------------------------------------------------------

void Node::schedule(SEL_SCHEDULE selector)
{
    // Every frame and forever, with no delay.
    schedule(selector, 0.0f, CC_REPEAT_FOREVER, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval)
{
    schedule(selector, interval, CC_REPEAT_FOREVER, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay)
{
    _scheduler->schedule(selector, this, interval, repeat, delay, !_running);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay)
{
    // Zero repeats with a delay runs once after the delay.
    schedule(selector, 0.0f, 0, delay);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key)
{
    schedule(callback, interval, CC_REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                    float delay, const std::string& key)
{
    _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key)
{
    // The key names the timer for unschedule and isScheduled.
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(SEL_SCHEDULE selector)
{
    _scheduler->unschedule(selector, this);
}

void Node::unschedule(const std::string& key)
{
    _scheduler->unschedule(key, this);
}

void Node::scheduleUpdate()
{
    // Priority 0; the last argument follows the same running rule as runAction.
    _scheduler->scheduleUpdate(this, 0, !_running);
}

void Node::scheduleUpdateWithPriority(int priority)
{
    _scheduler->scheduleUpdate(this, priority, !_running);
}

void Node::unscheduleUpdate()
{
    _scheduler->unscheduleUpdate(this);
}

void Node::unscheduleAllSelectors()
{
    _scheduler->unscheduleAllForTarget(this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const
{
    return _scheduler->isScheduled(selector, const_cast<Node*>(this));
}

bool Node::isScheduled(const std::string& key) const
{
    return _scheduler->isScheduled(key, const_cast<Node*>(this));
}

void Node::update(float /*dt*/) {}

void Node::pause()
{
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
    // Pauses the node's own timers, actions and listeners only; children are handled by the onExit
    // recursion.
    _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resume()
{
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForTarget(this);
}

void Node::setScheduler(Scheduler* scheduler)
{
    if (scheduler && scheduler != _scheduler) {
        // The node's timers are dropped from the old scheduler and are not moved to the new one. A
        // null or unchanged scheduler is ignored.
        _scheduler->unscheduleAllForTarget(this);
        _scheduler = scheduler;
    }
}

void Node::setActionManager(ActionManager* actionManager)
{
    if (actionManager && actionManager != _actionManager) {
        // Running actions are removed from the old manager, not carried over.
        _actionManager->removeAllActionsFromTarget(this);
        _actionManager = actionManager;
    }
}

void Node::setEventDispatcher(EventDispatcher* dispatcher)
{
    if (dispatcher && dispatcher != _eventDispatcher) {
        // Listeners are removed from the old dispatcher and must be added again.
        _eventDispatcher->removeEventListenersForTarget(this);
        _eventDispatcher = dispatcher;
    }
}

// --- geometry -----------------------------------------------------------------

AffineTransform Node::getNodeToParentAffineTransform() const
{
    // The anchor as a point. For example, anchor (0.5,0.5) on a 100x50 node gives (50,25).
    Vec2 anchorInPoints(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
    Vec2 position = _position;
    // In this mode the position names the lower left corner, so the anchor offset is added back
    // in.
    if (_ignoreAnchorPointForPosition) {
        position += anchorInPoints;
    }
    float cosR = 1.0f;
    float sinR = 0.0f;
    if (_rotation != 0.0f) {
        // Positive degrees turn clockwise, with y pointing up.
        float radians = -_rotation * static_cast<float>(M_PI) / 180.0f;
        cosR = std::cos(radians);
        sinR = std::sin(radians);
    }
    AffineTransform t;
    t.a = cosR * _scaleX;
    t.b = sinR * _scaleX;
    t.c = -sinR * _scaleY;
    t.d = cosR * _scaleY;
    // Moves the anchor onto the position. For example, position (200,100), anchor point (50,25),
    // no rotation and scale 1 put the local origin at (150,75).
    t.tx = position.x - (t.a * anchorInPoints.x + t.c * anchorInPoints.y);
    t.ty = position.y - (t.b * anchorInPoints.x + t.d * anchorInPoints.y);
    return t;
}

AffineTransform Node::getParentToNodeAffineTransform() const
{
    return AffineTransformInvert(getNodeToParentAffineTransform());
}

AffineTransform Node::getNodeToWorldAffineTransform() const
{
    AffineTransform t = getNodeToParentAffineTransform();
    for (const Node* p = _parent; p; p = p->_parent) {
        // Concatenates up the parent chain to the root, so the world is the root's parent space,
        // not necessarily the screen.
        t = AffineTransformConcat(t, p->getNodeToParentAffineTransform());
    }
    return t;
}

AffineTransform Node::getWorldToNodeAffineTransform() const
{
    return AffineTransformInvert(getNodeToWorldAffineTransform());
}

Rect Node::getBoundingBox() const
{
    Rect rect(0, 0, _contentSize.width, _contentSize.height);
    // The content rect is transformed into parent space; the children's areas are not included.
    return RectApplyAffineTransform(rect, getNodeToParentAffineTransform());
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return PointApplyAffineTransform(worldPoint, getWorldToNodeAffineTransform());
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return PointApplyAffineTransform(nodePoint, getNodeToWorldAffineTransform());
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    Vec2 anchorInPoints(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
    // Result is measured from the anchor rather than from the lower left corner.
    return convertToNodeSpace(worldPoint) - anchorInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    Vec2 anchorInPoints(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
    return convertToWorldSpace(nodePoint + anchorInPoints);
}

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const
{
    // A null touch gives the zero point.
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

Vec2 Node::convertTouchToNodeSpaceAR(Touch* touch) const
{
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2::ZERO;
}

// --- drawing ------------------------------------------------------------------

void Node::visit(Renderer* renderer, const DrawContext& parent)
{
    // An invisible node skips its whole subtree, and no draw order is assigned to it.
    if (!_visible) {
        return;
    }
    DrawContext context;
    context.transform = AffineTransformConcat(getNodeToParentAffineTransform(), parent.transform);
    context.color = mulColor(_realColor, parent.color);
    // The node's own colour and opacity always include those of its ancestors as passed down in
    // parent.
    context.opacity = mul255(_realOpacity, parent.opacity);

    sortAllChildren();
    const ssize_t count = _children.size();
    if (count == 0) {
        // A leaf gets its draw order just before it draws.
        _drawOrder = ++s_globalDrawOrder;
        if (renderer) {
            draw(renderer, context);
        }
        return;
    }

    DrawContext childContext = context;
    // With cascading off, children start again from white and full opacity, which drops this
    // node's and its ancestors' tint.
    if (!_cascadeColorEnabled) {
        childContext.color = Color3B::WHITE;
    }
    if (!_cascadeOpacityEnabled) {
        childContext.opacity = 255;
    }
    const std::vector<Node*>& children = _children.data();
    ssize_t i = 0;
    // Draws children with negative z first. The size check guards against a child's visit
    // shrinking the list.
    for (; i < count && i < _children.size() && children[i]->_localZOrder < 0; ++i) {
        children[i]->visit(renderer, childContext);
    }
    // The node's draw order comes after its negative z children and before the rest.
    _drawOrder = ++s_globalDrawOrder;
    if (renderer) {
        draw(renderer, context);
    }
    // The size is read again on each pass because visits may change the child list.
    for (; i < _children.size(); ++i) {
        children[i]->visit(renderer, childContext);
    }
}

void Node::draw(Renderer* /*renderer*/, const DrawContext& /*context*/) {}

}  // namespace cocos2d
