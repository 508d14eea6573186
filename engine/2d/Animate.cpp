/*
 * Drives a sprite through an Animation's frames as an interval action. create builds one whose
 * duration covers every loop. startWithTarget works out where each frame starts, in delay units,
 * and can keep the sprite's current frame. update maps progress to a frame index and swaps the
 * sprite frame only when that index changes. stop puts the kept frame back. The action retains its
 * Animation and any kept SpriteFrame, and the destructor releases both.
 */
#include "2d/Animate.h"

#include <algorithm>
#include <cmath>

#include "2d/Animation.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "base/ccLog.h"

namespace cocos2d {

Animate* Animate::create(Animation* animation)
{
    // A null animation gives nullptr here, because initWithAnimation dereferences its argument
    // without checking.
    if (!animation) {
        log("Animate: no animation to play");
        return nullptr;
    }
    Animate* animate = new Animate();
    animate->initWithAnimation(animation);
    animate->autorelease();
    return animate;
}

bool Animate::initWithAnimation(Animation* animation)
{
    setAnimation(animation);
    // A loop count of 0 is treated as 1. Example: 4 delay units at 0.1 s per unit with 3 loops
    // last 1.2 s.
    return ActionInterval::initWithDuration(animation->getDuration() *
                                            static_cast<float>(std::max(1u, animation->getLoops())));
}

Animate::~Animate()
{
    CC_SAFE_RELEASE(_originalFrame);
    CC_SAFE_RELEASE(_animation);
}

void Animate::setAnimation(Animation* animation)
{
    // Retaining before releasing keeps the object alive when the same animation is set again.
    CC_SAFE_RETAIN(animation);
    CC_SAFE_RELEASE(_animation);
    _animation = animation;
}

Animate* Animate::clone() const
{
    // The Animation is cloned as well, so the copy gets its own frame list; the sprite frames
    // inside it are still shared.
    return Animate::create(_animation->clone());
}

Animate* Animate::reverse() const
{
    Vector<AnimationFrame*> frames;
    const auto& forward = _animation->getFrames().data();
    for (auto it = forward.rbegin(); it != forward.rend(); ++it) {
        frames.pushBack((*it)->clone());
    }
    // Delay per unit, loop count and the restore flag carry over, so the reversed action lasts
    // exactly as long.
    Animation* backwards = Animation::create(frames, _animation->getDelayPerUnit(), _animation->getLoops());
    backwards->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return Animate::create(backwards);
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The starts are rebuilt on every run, since the animation's frames may have changed since the
    // last one. Example: delay units 1, 2, 1 give starts {0, 1, 3}.
    _frameStarts.clear();
    double units = 0.0;
    for (AnimationFrame* frame : _animation->getFrames()) {
        _frameStarts.push_back(units);
        units += frame->getDelayUnits();
    }
    // -1 matches no frame, so the first update always sets one.
    _shownFrame = -1;
    // Drops any frame kept from an earlier run before a new one may be kept.
    CC_SAFE_RELEASE_NULL(_originalFrame);
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite) {
        log("Animate: the target is not a sprite; nothing to animate");
        return;
    }
    // A frame is kept only when the animation asks for a restore and the target is a sprite.
    if (_animation->getRestoreOriginalFrame()) {
        _originalFrame = sprite->getSpriteFrame();
        CC_SAFE_RETAIN(_originalFrame);
    }
}

void Animate::update(float t)
{
    auto* sprite = dynamic_cast<Sprite*>(_target);
    const auto& frames = _animation->getFrames();
    // Targets that are not sprites, and animations with no frames, are ignored on every tick.
    if (!sprite || frames.empty()) {
        return;
    }
    long index = static_cast<long>(frames.size()) - 1;
    const double loopUnits = _animation->getTotalDelayUnits();
    // At t = 1 the last frame stays. Otherwise progress becomes delay units inside the current
    // loop. Example: starts {0, 1, 3}, 4 units per loop, 2 loops and t = 0.3 give 2.4 units;
    // upper_bound lands on 3, so frame 1 shows.
    if (t < 1.0f && loopUnits > 0.0) {
        const double loops = std::max(1u, _animation->getLoops());
        const double delay = _animation->getDelayPerUnit();
        // The time tolerance is turned from seconds into delay units by dividing by the seconds
        // per unit. With a zero delay it is 0.
        const double tolerance = delay > 0.0 ? kTimeTolerance / delay : 0.0;
        // A frame boundary reached up to float noise counts as reached.
        double units = std::fmod(std::max(0.0, t * loops * loopUnits + tolerance), loopUnits);
        auto next = std::upper_bound(_frameStarts.begin(), _frameStarts.end(), units);
        index = std::max(0L, static_cast<long>(next - _frameStarts.begin()) - 1);
    }
    // The sprite frame is set only when the index changes. A frame without a sprite frame leaves
    // the old picture up but still counts as shown.
    if (index != _shownFrame) {
        _shownFrame = index;
        if (SpriteFrame* frame = frames.at(index)->getSpriteFrame()) {
            sprite->setSpriteFrame(frame);
        }
    }
}

void Animate::stop()
{
    // Runs only if startWithTarget kept a frame, which means the restore flag was set and the
    // target was a sprite.
    if (_originalFrame) {
        if (auto* sprite = dynamic_cast<Sprite*>(_target)) {
            sprite->setSpriteFrame(_originalFrame);
        }
        CC_SAFE_RELEASE_NULL(_originalFrame);
    }
    ActionInterval::stop();
}

}  // namespace cocos2d
