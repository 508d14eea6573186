#pragma once

#include <string>

#include "2d/AnimationFrame.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/Vector.h"

namespace cocos2d {

class SpriteFrame;
class Texture2D;

// The frames of a frame animation, played by Animate. One loop lasts the sum
// of the frames' delay units times the delay per unit.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay = 0.0f,
                                             unsigned int loops = 1);
    static Animation* create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops = 1);
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame);
    // A whole picture file; a missing one logs a line and adds an empty frame.
    void addSpriteFrameWithFile(const std::string& filename);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

    const Vector<AnimationFrame*>& getFrames() const { return _frames; }
    void setFrames(const Vector<AnimationFrame*>& frames);
    float getTotalDelayUnits() const { return _totalDelayUnits; }

    // Seconds per delay unit (per frame for frames of one unit).
    void setDelayPerUnit(float delayPerUnit) { _delayPerUnit = delayPerUnit; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    // Seconds of one loop.
    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }

    void setLoops(unsigned int loops) { _loops = loops; }
    unsigned int getLoops() const { return _loops; }
    // Whether Animate puts the sprite's frame from before back when it ends.
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }

    Animation* clone() const;

protected:
    Animation() = default;

    Vector<AnimationFrame*> _frames;
    float _totalDelayUnits = 0.0f;
    float _delayPerUnit = 0.0f;
    unsigned int _loops = 1;
    bool _restoreOriginalFrame = false;
};

}  // namespace cocos2d
