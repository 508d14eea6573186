/*
 * Holds the frame list of a frame animation together with its timing. Each add path wraps a sprite
 * frame in a one-unit AnimationFrame and adds one to the running total of delay units. setFrames
 * replaces the whole list and recomputes that total. clone copies the list frame by frame, along
 * with delay, loops and the restore flag.
 */
#include "2d/Animation.h"

#include "2d/SpriteFrame.h"

namespace cocos2d {

Animation* Animation::create()
{
    Animation* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops)
{
    Animation* animation = create();
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    // Delay and loops are written after the frames are added, since adding frames does not touch
    // them.
    animation->_delayPerUnit = delay;
    animation->_loops = loops;
    return animation;
}

Animation* Animation::create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops)
{
    Animation* animation = create();
    animation->setFrames(frames);
    animation->_delayPerUnit = delayPerUnit;
    animation->_loops = loops;
    return animation;
}

Animation::~Animation() = default;

void Animation::addSpriteFrame(SpriteFrame* frame)
{
    // A null frame is skipped and adds no time to the total.
    if (!frame) {
        return;
    }
    _frames.pushBack(AnimationFrame::create(frame, 1.0f));
    _totalDelayUnits += 1.0f;
}

void Animation::addSpriteFrameWithFile(const std::string& filename)
{
    addSpriteFrame(SpriteFrame::create(filename));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect)
{
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

void Animation::setFrames(const Vector<AnimationFrame*>& frames)
{
    _frames = frames;
    // The total is rebuilt from zero rather than adjusted, because the new list may share nothing
    // with the old one.
    _totalDelayUnits = 0.0f;
    for (AnimationFrame* frame : _frames) {
        _totalDelayUnits += frame->getDelayUnits();
    }
}

Animation* Animation::clone() const
{
    Vector<AnimationFrame*> frames;
    for (AnimationFrame* frame : _frames) {
        // Each frame is cloned, but every clone points at the same SpriteFrame as the original.
        frames.pushBack(frame->clone());
    }
    Animation* copy = create(frames, _delayPerUnit, _loops);
    copy->_restoreOriginalFrame = _restoreOriginalFrame;
    return copy;
}

}  // namespace cocos2d
