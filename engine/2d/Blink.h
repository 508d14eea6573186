#pragma once

#include "2d/ActionInterval.h"

namespace cocos2d {

// Hides and shows the target `blinks` times over the duration (each blink
// hidden first, then shown); its visibility at start comes back at the end.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
    bool initWithDuration(float duration, int blinks);

    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    Blink() = default;

    int _times = 1;
    bool _originalVisible = true;
};

}  // namespace cocos2d
