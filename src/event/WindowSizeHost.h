#ifndef QV_EVENT_WINDOWSIZEHOST_H
#define QV_EVENT_WINDOWSIZEHOST_H

#include "util/HostSlot.h"

namespace event {

// What the mouse asks of the shell: the window's size in pixels, which
// keeps the pointer inside it. The shell installs the display manager's
// when the input devices start; this base reads SDL's video surface (0 by
// 0 without one).
class WindowSizeHost : public util::HostSlot<WindowSizeHost> {
public:
  virtual ~WindowSizeHost();

  virtual void getWindowSize(int& width, int& height) const;

  static WindowSizeHost& neutral();
};

}  // namespace event

#endif
