#ifndef QV_APP_GAMEFRAMEDRAWER_H
#define QV_APP_GAMEFRAMEDRAWER_H

#include "app/FrameDrawer.h"

// Draws a competition: sky box, world objects, particles, the optional
// bounding boxes and debug vectors, then the in-game GUI.
class GameFrameDrawer : public FrameDrawer {
public:
  void draw() override;
};

// Draws the sky box centred on the camera's eye with depth test and vertex
// lighting off; the game and viewer drawers share it.
void drawSkybox();

// Clears depth, and colour too unless a sky box will cover it, for the game
// and viewer drawers.
void clearForScene();

#endif
