#pragma once

namespace standin {

struct Overlay;

// Engine nodes for one overlay, children of the director's notification node.
// Returns nullptr when there is nothing to draw into.
void* buildOverlayView(const Overlay& overlay);
void destroyOverlayView(void* view);

}  // namespace standin
