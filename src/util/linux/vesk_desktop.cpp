/*
 * Answers questions about SDL's window by asking the X server directly, and switches SDL's input
 * grab. The queries pass a lambda to onWindow, which finds the window and holds the display lock
 * while the lambda runs; outputs are written only on success. The grab toggle goes through SDL
 * instead, after a probe on the separately held display connection.
 */
#include "util/linux/vesk_desktop.h"

#include "util/linux/VeskX11.h"
#include "util/linux/vesk_display.h"

#include <SDL.h>

namespace {

int answer(int a, int b, int* outA, int* outB) {
  if (outA) *outA = a;
  if (outB) *outB = b;
  return 1;
}

struct Geometry {
  Window root = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
};

bool windowGeometry(const VeskX11& x11, Geometry& g) {
  return XGetGeometry(x11.display, x11.window, &g.root, &g.x, &g.y, &g.width, &g.height, &g.border, &g.depth) != 0;
}

// Runs the query on SDL's window with the display locked; 0 without one.
template <typename Query>
int onWindow(Query query) {
  VeskX11 x11;
  if (!x11.query()) return 0;
  // Declared after x11 and so destroyed before it; the lock covers the whole query, including its
  // round trips to the server.
  VeskX11Lock lock(x11);
  return query(x11);
}

}  // namespace

int vesk_getdesktopsize(int* width, int* height) {
  return onWindow([&](const VeskX11& x11) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x11.display, x11.window, &attributes) == 0 || attributes.screen == nullptr) return 0;
    return answer(WidthOfScreen(attributes.screen), HeightOfScreen(attributes.screen), width, height);
  });
}

int vesk_getwindowsize(int* width, int* height) {
  return onWindow([&](const VeskX11& x11) {
    Geometry g;
    if (!windowGeometry(x11, g)) return 0;
    return answer(static_cast<int>(g.width), static_cast<int>(g.height), width, height);
  });
}

int vesk_getwindowposition(int* x, int* y) {
  return onWindow([&](const VeskX11& x11) {
    XSync(x11.display, False);
    Geometry g;
    if (!windowGeometry(x11, g)) return 0;
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    // XGetGeometry gives a position relative to the parent, which may be a window manager's frame,
    // so the window's origin is translated to the root instead. That origin lies inside the
    // border: with a border of 2, an origin of (102, 50) gives the corner (100, 48).
    if (!XTranslateCoordinates(x11.display, x11.window, g.root, 0, 0, &rootX, &rootY, &child)) return 0;
    const int border = static_cast<int>(g.border);
    return answer(rootX - border, rootY - border, x, y);
  });
}

int vesk_getpointerposition(int* x, int* y) {
  return onWindow([&](const VeskX11& x11) {
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned mask = 0;
    // False only says the pointer is on another screen; its root position holds.
    XQueryPointer(x11.display, x11.window, &root, &child, &rootX, &rootY, &windowX, &windowY, &mask);
    return answer(rootX, rootY, x, y);
  });
}

int vesk_togglegrab() {
  const bool grabbed = SDL_WM_GrabInput(SDL_GRAB_QUERY) == SDL_GRAB_ON;
  // SDL would wait without end for a grab another program holds.
  const SDL_Surface* screen = SDL_GetVideoSurface();
  const bool fullscreen = screen != nullptr && (screen->flags & SDL_FULLSCREEN) != 0;
  // The probe uses another connection, to which SDL's own grab looks like a stranger's. It is
  // therefore skipped when SDL already holds the pointer, or a release would be refused.
  if (!grabbed && !fullscreen && vesk_cangrabpointer() == 0) return 0;
  return SDL_WM_GrabInput(grabbed ? SDL_GRAB_OFF : SDL_GRAB_ON) == SDL_GRAB_ON ? 1 : 0;
}
