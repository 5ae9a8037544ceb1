#ifndef QV_APP_FRAMEDRAWING_H
#define QV_APP_FRAMEDRAWING_H

#include "app/LoadingScreen.h"

// Draws one frame: the current mode's frame drawer, the debug HUD over it,
// then the buffer swap; the game clock's graphics tick advances whether or
// not there was a drawer.
void DrawFrame();

// For a new window size: reports a size other than the one asked for,
// sets the viewport and the camera's aspect ratio.
void Reshape(int width, int height);

#endif
