#pragma once

#include "Base.h"

// The drag machinery the drag questions share: the touch listener bound to the
// level's own touch handlers, the hit areas the pieces are tested with, the
// piece following the finger, and the reveal that measures how far the finger
// went from the level's first touch.
class DragSupport {
public:
    // A point kept in whole numbers, truncated toward zero: the older drag
    // questions measure their moves this way, which shifts a piece by up to a
    // pixel less than the finger travelled.
    struct IntPoint {
        int x = 0;
        int y = 0;
        IntPoint& operator=(const cocos2d::Vec2& p) {
            x = static_cast<int>(p.x);
            y = static_cast<int>(p.y);
            return *this;
        }
        cocos2d::Vec2 toVec2() const { return cocos2d::Vec2(static_cast<float>(x), static_cast<float>(y)); }
    };

    // The first touch the level's listener ever received; the cover levels
    // measure the reveal from it, not from the start of the current drag.
    struct FirstTouch {
        IntPoint firstPoint;
        int firstPointTaken = 0;

        void take(const cocos2d::Vec2& touch) {
            if (firstPointTaken) return;
            firstPoint = touch;
            firstPointTaken = 1;
        }
        // Logs the finger's distance from the first touch ("x--->%f",
        // "y--->%f"; as magnitudes when `logMagnitude`) and tells whether it
        // exceeds either threshold.
        bool beyond(const cocos2d::Vec2& touch, float thresholdX, float thresholdY, bool logMagnitude = false) const;
    };

    // Which of the level's touch handlers its listener calls.
    enum Phases { kBeganOnly, kBeganMoved, kWholeTouch };
    // One one-by-one listener for the level layer, at scene-graph priority,
    // calling the level's own touch handlers.
    static void addListener(Base* level, bool swallow, Phases phases = kWholeTouch);
    // Drops the level layer's own listeners only: the menus inside it keep
    // answering.
    static void removeListener(Base* level);

    // The touch in the level layer's coordinates (the scene's).
    static cocos2d::Vec2 touchPoint(const cocos2d::Touch* touch);

    // Hit areas of a node at (x, y) with content size (a, b), unscaled.
    static cocos2d::Rect box(const cocos2d::Node* node);         // (x - a/2, y - b/2, a, b)
    static cocos2d::Rect doubledBox(const cocos2d::Node* node);  // (x - a, y - b, 2a, 2b)
    // The box's lower-left corner with a fixed size, whatever the picture's.
    static cocos2d::Rect fixedBox(const cocos2d::Node* node, float width, float height);

    // Moves `piece` by the finger's travel since `last`, then remembers the
    // piece's new position (not the finger's): from the second move of a drag
    // on, the piece sits right under the finger.
    static void follow(cocos2d::Node* piece, const cocos2d::Vec2& touch, IntPoint& last);
    static void follow(cocos2d::Node* piece, const cocos2d::Vec2& touch, cocos2d::Vec2& last);

    // The tag of a menu callback's sender; -1 when it is not a node.
    static int tagOf(cocos2d::Ref* sender);
};
