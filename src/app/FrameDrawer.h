#ifndef QV_APP_FRAMEDRAWER_H
#define QV_APP_FRAMEDRAWER_H

// The drawing strategy of the current mode: draws the whole scene into the
// back buffer. DrawFrame presents it and adds the debug HUD.
class FrameDrawer {
public:
  FrameDrawer() = default;
  FrameDrawer(const FrameDrawer&) = delete;
  FrameDrawer& operator=(const FrameDrawer&) = delete;
  virtual ~FrameDrawer() = default;

  virtual void draw() = 0;
};

#endif
