/*
 * Reaches the X11 connection that SDL uses and guards work on it. VeskX11Lock keeps a reference to
 * the queried record, so that record must outlive the lock. X errors arrive later than the
 * requests that cause them, which is why the trap synchronises before it installs, reads or
 * removes its handler.
 */
#include "util/linux/VeskX11.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace {

// The error trap's record; Xlib calls the handler without a context.
bool gTrappedError = false;

int recordError(Display*, XErrorEvent*) {
  gTrappedError = true;
  return 0;
}

}  // namespace

bool VeskX11::query() {
  SDL_SysWMinfo info;
  // SDL_GetWMInfo needs the version filled in beforehand.
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  window = info.info.x11.window;
  lock = info.info.x11.lock_func;
  unlock = info.info.x11.unlock_func;
  return display != nullptr && window != 0;
}

VeskX11Lock::VeskX11Lock(const VeskX11& x11) : mX11(x11) {
  if (mX11.lock) mX11.lock();
}

VeskX11Lock::~VeskX11Lock() {
  if (mX11.unlock) mX11.unlock();
}

VeskXErrorTrap::VeskXErrorTrap(Display* display) : mDisplay(display) {
  XSync(mDisplay, False);
  gTrappedError = false;
  mSaved = XSetErrorHandler(&recordError);
}

VeskXErrorTrap::~VeskXErrorTrap() {
  // Errors still under way must reach recordError before the saved handler returns.
  XSync(mDisplay, False);
  XSetErrorHandler(mSaved);
}

bool VeskXErrorTrap::failed() {
  XSync(mDisplay, False);
  return gTrappedError;
}
