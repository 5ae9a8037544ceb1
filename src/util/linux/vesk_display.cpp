/*
 * Keeps at most one X connection in a file-wide pointer: repeated holds share it without counting,
 * so a single release closes it.
 */
#include "util/linux/vesk_display.h"

#include <X11/Xlib.h>

namespace {

Display* sHeld = nullptr;

}  // namespace

int vesk_holddisplay() {
  if (sHeld == nullptr) sHeld = XOpenDisplay(nullptr);
  return sHeld != nullptr ? 1 : 0;
}

void vesk_releasedisplay() {
  if (sHeld == nullptr) return;
  XCloseDisplay(sHeld);
  sHeld = nullptr;
}

int vesk_isdisplayheld() { return sHeld != nullptr ? 1 : 0; }

int vesk_cangrabpointer() {
  if (sHeld == nullptr) return 1;
  const int result = XGrabPointer(sHeld, DefaultRootWindow(sHeld), False, 0, GrabModeAsync, GrabModeAsync, None, None,
                                  CurrentTime);
  if (result == GrabSuccess) XUngrabPointer(sHeld, CurrentTime);
  // Waits until the server has handled the ungrab, so that the probe's own grab cannot block SDL's
  // next one.
  XSync(sHeld, False);
  return result == AlreadyGrabbed || result == GrabFrozen ? 0 : 1;
}
