#ifndef QV_UTIL_LINUX_VESKX11_H
#define QV_UTIL_LINUX_VESKX11_H

// The X11 display and window that SDL reports for its window, for the
// desktop services of this folder only (it brings in the Xlib headers and
// their macros, so nothing outside includes it).

#include <X11/Xlib.h>

struct VeskX11 {
  Display* display = nullptr;
  Window window = 0;
  void (*lock)() = nullptr;
  void (*unlock)() = nullptr;

  // Fills in what SDL reports; false when SDL has no window or does not run
  // on X11.
  bool query();
};

// Holds SDL's display lock for its lifetime, so that SDL's own use of the
// connection never interleaves with ours.
class VeskX11Lock {
public:
  explicit VeskX11Lock(const VeskX11& x11);
  ~VeskX11Lock();
  VeskX11Lock(const VeskX11Lock&) = delete;
  VeskX11Lock& operator=(const VeskX11Lock&) = delete;

private:
  const VeskX11& mX11;
};

// Catches the X errors of the requests made in its lifetime instead of
// letting Xlib's default handler end the program (another client's window
// may vanish at any moment). Synchronises before and after.
class VeskXErrorTrap {
public:
  explicit VeskXErrorTrap(Display* display);
  ~VeskXErrorTrap();
  VeskXErrorTrap(const VeskXErrorTrap&) = delete;
  VeskXErrorTrap& operator=(const VeskXErrorTrap&) = delete;

  // Synchronises and answers whether any request failed so far.
  bool failed();

private:
  Display* mDisplay;
  int (*mSaved)(Display*, XErrorEvent*);
};

#endif
