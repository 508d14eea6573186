/*
 * Pairs a retained sprite frame with a delay in units. create and clone go through setSpriteFrame
 * for the retain, and the destructor releases the frame.
 */
#include "2d/AnimationFrame.h"

#include "2d/SpriteFrame.h"

namespace cocos2d {

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits)
{
    AnimationFrame* frame = new AnimationFrame();
    frame->setSpriteFrame(spriteFrame);
    frame->_delayUnits = delayUnits;
    frame->autorelease();
    return frame;
}

AnimationFrame::~AnimationFrame()
{
    CC_SAFE_RELEASE(_spriteFrame);
}

void AnimationFrame::setSpriteFrame(SpriteFrame* spriteFrame)
{
    // Retain before release, so setting the same frame again does not free it.
    CC_SAFE_RETAIN(spriteFrame);
    CC_SAFE_RELEASE(_spriteFrame);
    _spriteFrame = spriteFrame;
}

AnimationFrame* AnimationFrame::clone() const
{
    // The copy shares the sprite frame, retaining it once more.
    return AnimationFrame::create(_spriteFrame, _delayUnits);
}

}  // namespace cocos2d
