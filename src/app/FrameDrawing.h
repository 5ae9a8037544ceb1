#ifndef QV_APP_FRAMEDRAWING_H
#define QV_APP_FRAMEDRAWING_H

#include "app/GameState.h"
#include "app/LoadingScreen.h"

#include <memory>

class FrameDrawer;

// Draws one frame: the current mode's frame drawer, the debug HUD over it,
// then the buffer swap; the game clock's graphics tick advances whether or
// not there was a drawer.
void DrawFrame();

// The drawer of each mode, as the game state makes them; installed in the
// game state when the program starts.
std::unique_ptr<FrameDrawer> makeFrameDrawer(GameState::DrawerKind kind);

// For a new window size: reports a size other than the one asked for,
// sets the viewport and the camera's aspect ratio.
void Reshape(int width, int height);

#endif
