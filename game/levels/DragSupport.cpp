/*
 * Shared touch helpers for the drag questions. addListener binds the level's own handlers for the
 * phases asked for. The box helpers give the hit rectangles that touchPoint results are tested
 * against. follow moves a piece by the finger's travel, keeping the last position in the caller's
 * variable. FirstTouch keeps the earliest touch for threshold checks.
 */
#include "levels/DragSupport.h"

#include <cmath>

USING_NS_CC;

bool DragSupport::FirstTouch::beyond(const Vec2& touch, float thresholdX, float thresholdY, bool logMagnitude) const {
    // firstPoint was truncated to whole numbers when it was taken, so dx is measured from that
    // truncated point.
    const float dx = touch.x - static_cast<float>(firstPoint.x);
    const float dy = touch.y - static_cast<float>(firstPoint.y);
    log("x--->%f", logMagnitude ? std::fabs(dx) : dx);
    log("y--->%f", logMagnitude ? std::fabs(dy) : dy);
    // The comparison is strict: a move of exactly the threshold on both axes does not count.
    return std::fabs(dx) > thresholdX || std::fabs(dy) > thresholdY;
}

void DragSupport::addListener(Base* level, bool swallow, Phases phases) {
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    // CC_CALLBACK_2 calls the level's virtual handlers, so the overrides in each level class
    // receive the touches.
    listener->onTouchBegan = CC_CALLBACK_2(Layer::onTouchBegan, level);
    // kBeganMoved adds only moves; kWholeTouch adds moves and ends.
    if (phases != kBeganOnly) listener->onTouchMoved = CC_CALLBACK_2(Layer::onTouchMoved, level);
    if (phases == kWholeTouch) listener->onTouchEnded = CC_CALLBACK_2(Layer::onTouchEnded, level);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, level);
}

void DragSupport::removeListener(Base* level) {
    // Not recursive: listeners of child nodes such as menus stay registered.
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(level, false);
}

Vec2 DragSupport::touchPoint(const Touch* touch) { return touch->getLocation(); }

Rect DragSupport::box(const Node* node) {
    const Size& size = node->getContentSize();
    return fixedBox(node, size.width, size.height);
}

Rect DragSupport::doubledBox(const Node* node) {
    const Vec2& p = node->getPosition();
    const Size& size = node->getContentSize();
    return Rect(p.x - size.width, p.y - size.height, 2 * size.width, 2 * size.height);
}

Rect DragSupport::fixedBox(const Node* node, float width, float height) {
    const Vec2& p = node->getPosition();
    const Size& size = node->getContentSize();
    // The offset uses half the content size, but the extent uses the fixed size: a node at (100,
    // 200) with content 120 by 160 and fixed size 116 by 152 gives Rect(40, 120, 116, 152).
    return Rect(p.x - size.width / 2, p.y - size.height / 2, width, height);
}

void DragSupport::follow(Node* piece, const Vec2& touch, IntPoint& last) {
    // last holds whole numbers: if the stored position was (10.7, 5.2), it holds (10, 5), and a
    // touch at (12, 5) shifts the piece by (2, 0).
    piece->setPosition(piece->getPosition() + (touch - last.toVec2()));
    last = piece->getPosition();
}

void DragSupport::follow(Node* piece, const Vec2& touch, Vec2& last) {
    piece->setPosition(piece->getPosition() + (touch - last));
    last = piece->getPosition();
}

int DragSupport::tagOf(Ref* sender) {
    const Node* node = dynamic_cast<Node*>(sender);
    return node ? node->getTag() : -1;
}
