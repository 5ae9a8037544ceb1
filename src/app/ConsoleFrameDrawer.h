#ifndef QV_APP_CONSOLEFRAMEDRAWER_H
#define QV_APP_CONSOLEFRAMEDRAWER_H

#include "app/FrameDrawer.h"

// Draws the console: its 3D background and GUI screens, then the text
// queued during the frame.
class ConsoleFrameDrawer : public FrameDrawer {
public:
  void draw() override;
};

#endif
