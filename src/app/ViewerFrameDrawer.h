#ifndef QV_APP_VIEWERFRAMEDRAWER_H
#define QV_APP_VIEWERFRAMEDRAWER_H

#include "app/FrameDrawer.h"

// Draws the model viewer: the world with the viewed model spinning in place
// at the origin by the game state's viewer spin per frame.
class ViewerFrameDrawer : public FrameDrawer {
public:
  void draw() override;

  // The model's turn in degrees, shared by every viewer drawer of the run.
  static float getAngle() { return sAngle; }

private:
  static float sAngle;
};

#endif
