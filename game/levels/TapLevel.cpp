/*
 * Helpers shared by the tap levels. They attach a touch listener bound to the level layer and
 * remove it again, measure a node's box for hit tests, nudge a hint text back on screen, build a
 * scale pulse and lay out four option buttons with a chosen spacing.
 */
#include "levels/TapLevel.h"

#include "levels/ChoiceLevel.h"

USING_NS_CC;

void TapLevel::listen(Base* level, bool swallow, const Began& began, const Other& moved, const Other& ended) {
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = began;
    // Empty callbacks are left unset, so a level that only listens for taps installs just began.
    if (moved) listener->onTouchMoved = moved;
    if (ended) listener->onTouchEnded = ended;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, level);
}

void TapLevel::stopListening(Base* level) {
    // false limits the removal to the layer's own listeners and leaves those of its children.
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(level, false);
}

Rect TapLevel::boxOf(const Node* node) {
    const Vec2 p = node->getPosition();
    const Size s = node->getContentSize();
    // The box assumes a centred anchor and ignores scale: position (100, 200) and size 40 by 20
    // give a rect from (80, 190), 40 by 20, and the doubled box starts at (60, 180), 80 by 40.
    return Rect(p.x - s.width / 2, p.y - s.height / 2, s.width, s.height);
}

Rect TapLevel::doubledBoxOf(const Node* node) {
    const Vec2 p = node->getPosition();
    const Size s = node->getContentSize();
    return Rect(p.x - s.width, p.y - s.height, 2 * s.width, 2 * s.height);
}

void TapLevel::keepHintTextOnScreen(Base* level) {
    Node* text = level->getHintLabel();
    if (!text) return;
    // The first character is centred on the text's position.
    const float halfFirst = text->getContentSize().width * text->getAnchorPoint().x;
    // With width 200 and anchor x 0.5, halfFirst is 100, so at a visible origin x of 0 a text at x
    // 60 moves to x 100.
    const float leftmost = level->getVisibleOrigin().x + halfFirst;
    if (text->getPositionX() < leftmost) text->setPositionX(leftmost);
}

Sequence* TapLevel::pulse(float first, float second, float last) {
    return Sequence::create(ScaleTo::create(0.2f, first), ScaleTo::create(0.2f, second), ScaleTo::create(0.2f, last),
                            nullptr);
}

void TapLevel::addOptions(Base* level, const std::array<const char*, 4>& texts, float fontSize, float firstY,
                          float step, const ccMenuCallback& answer, std::array<MenuItem*, 4>& options) {
    ChoiceSpec spec{};
    spec.options = texts;
    spec.optionFontSize = fontSize;
    ChoiceLevel::addOptions(level, spec, answer, firstY, options);
    // The shared construction spaces buttons 100 apart.
    for (int i = 0; i < 4; ++i) options[i]->setPositionY(firstY - step * i);
}
