#pragma once

namespace standin {

struct Overlay;

// Engine nodes for one overlay, children of the director's notification node.
// Overlays with a higher order are drawn over those with a lower one, so a
// rebuilt overlay keeps its place. Returns nullptr when there is nothing to
// draw into.
void* buildOverlayView(const Overlay& overlay, int order);
void destroyOverlayView(void* view);
// Moves a view back over the game after the scene it was drawn on went away.
void keepOverlayViewAttached(void* view);
// Calls tick every frame (the overlays' own bookkeeping).
void scheduleOverlayTick(void (*tick)());

}  // namespace standin
