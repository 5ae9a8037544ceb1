#ifndef QV_GRAPHICS_GRAPHICSTICK_H
#define QV_GRAPHICS_GRAPHICSTICK_H

// The handlers run once per drawn frame, after the frame is drawn (the
// main loop runs them); the screenshot series is one.
#include "util/HandlerRegistry.h"
#include "util/Singleton.h"

class GraphicsTick : public Singleton<GraphicsTick>, public HandlerRegistry {};

#endif
