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
// lighting off, under whatever is drawn next.
void drawSkybox();

// The sky box (when there is one) and the world, as the game and viewer
// drawers draw them: the world's opaque pass first, with flat meshes
// leaving depth marks, then the sky box only where that pass left the
// depth clear, then the alpha pass. The picture is the one of the sky box
// drawn first under everything, without filling the pixels the world
// covers; without a depth buffer the sky box is drawn first.
void drawScene();

// Clears depth, and colour too unless a sky box will cover it, for the game
// and viewer drawers.
void clearForScene();

#endif
