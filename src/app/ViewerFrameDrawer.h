#ifndef QV_APP_VIEWERFRAMEDRAWER_H
#define QV_APP_VIEWERFRAMEDRAWER_H

#include "app/FrameDrawer.h"

// Draws the model viewer: the world with the viewed model spinning in place
// at the origin by the game state's viewer spin per frame.
class DebugHud;

class ViewerFrameDrawer : public FrameDrawer {
public:
  void draw() override;

  // The model's turn in degrees, shared by every viewer drawer of the run.
  static float getAngle() { return sAngle; }
  // The pixel row the notice of a refused model starts at: below the HUD's
  // read-out, which shares the top of the screen with it.
  static int noticeTop(const DebugHud& hud);

private:
  static float sAngle;
};

#endif
