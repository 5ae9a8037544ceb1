/*
 * Sends pointer, button and key input through a private X connection, in coordinates of one chosen
 * window. The constructor settles whether the display and XTest are there, and the sending methods
 * do nothing without them. Pointer moves are translated to root coordinates first; keys go from
 * keysym to keycode, through the bindings in mBound before the keyboard map. Requests may sit in
 * Xlib's buffer until flush() is called.
 */
#include "support/XInput.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <deque>

namespace qvtest {

namespace {

// A window without a name counts as no match. XFetchName() allocates the name, so it is copied
// into the comparison and freed here.
bool nameIs(Display* display, Window window, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) == 0 || name == nullptr) return false;
  const bool same = title == name;
  XFree(name);
  return same;
}

}  // namespace

XInput::XInput() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return;
  mDisplay = XOpenDisplay(name);
  if (mDisplay == nullptr) return;
  int event = 0, error = 0, major = 0, minor = 0;
  mHasXTest = XTestQueryExtension(mDisplay, &event, &error, &major, &minor) != 0;
  // The fake events are not held back while another client grabs the server.
  if (mHasXTest) XTestGrabControl(mDisplay, True);
  mWindow = DefaultRootWindow(mDisplay);
}

XInput::~XInput() {
  // Key bindings belong to the server and would outlast this connection, so they are undone while
  // it is still open.
  restoreKeys();
  if (mDisplay != nullptr) XCloseDisplay(mDisplay);
}

bool XInput::findWindow(const std::string& title) {
  if (mDisplay == nullptr) return false;
  // A queue gives the breadth-first order: children go to the back, so a window near the root wins
  // over a deeper one with the same title.
  std::deque<Window> waiting{DefaultRootWindow(mDisplay)};
  while (!waiting.empty()) {
    const Window at = waiting.front();
    waiting.pop_front();
    if (nameIs(mDisplay, at, title)) {
      mWindow = at;
      return true;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(mDisplay, at, &root, &parent, &children, &count) == 0) continue;
    for (unsigned int k = 0; k < count; ++k) waiting.push_back(children[k]);
    if (children != nullptr) XFree(children);
  }
  return false;
}

void XInput::focus() {
  if (mDisplay == nullptr) return;
  XSetInputFocus(mDisplay, mWindow, RevertToPointerRoot, CurrentTime);
}

bool XInput::toRoot(int x, int y, int& rootX, int& rootY) const {
  Window child = 0;
  return XTranslateCoordinates(mDisplay, mWindow, DefaultRootWindow(mDisplay), x, y, &rootX, &rootY, &child) != 0;
}

void XInput::moveTo(int x, int y) {
  int rootX = 0, rootY = 0;
  if (!usable() || !toRoot(x, y, rootX, rootY)) return;
  XTestFakeMotionEvent(mDisplay, DefaultScreen(mDisplay), rootX, rootY, CurrentTime);
}

void XInput::glideTo(int x, int y, int steps) {
  int fromX = 0, fromY = 0;
  if (steps < 1 || !pointer(fromX, fromY)) steps = 1;
  // Each point is worked out from the start, not from the last point, so rounding doesn't add up
  // and the last motion lands on the target. From 10 to 21 in 4 steps gives 12, 15, 18, 21. With
  // one step the start cancels out, which is why an unknown start falls back to it.
  for (int step = 1; step <= steps; ++step) moveTo(fromX + (x - fromX) * step / steps, fromY + (y - fromY) * step / steps);
}

void XInput::moveBy(int dx, int dy) {
  if (usable()) XTestFakeRelativeMotionEvent(mDisplay, dx, dy, CurrentTime);
}

void XInput::button(int number, bool down) {
  if (usable()) XTestFakeButtonEvent(mDisplay, static_cast<unsigned int>(number), down ? True : False, CurrentTime);
}

unsigned char XInput::keycodeOf(unsigned long keysym) const {
  for (const auto& [bound, code] : mBound) {
    if (bound == keysym) return code;
  }
  return XKeysymToKeycode(mDisplay, keysym);
}

bool XInput::bindSpareKeys(const std::vector<unsigned long>& keysyms) {
  if (!usable()) return false;
  int lowest = 0, highest = 0, perCode = 0;
  XDisplayKeycodes(mDisplay, &lowest, &highest);
  KeySym* map = XGetKeyboardMapping(mDisplay, static_cast<KeyCode>(lowest), highest - lowest + 1, &perCode);
  if (map == nullptr) return false;
  size_t next = 0;
  // From the top, where a keyboard's map leaves keycodes free.
  for (int code = highest; code >= lowest && next < keysyms.size(); --code) {
    bool spare = true;
    // The map holds perCode entries for each keycode, beginning at the lowest: with 7 per code,
    // keycode lowest + 2 has entries 14 to 20. A keycode is spare only if all its entries are
    // empty.
    for (int level = 0; level < perCode; ++level) spare = spare && map[(code - lowest) * perCode + level] == NoSymbol;
    if (!spare) continue;
    KeySym both[2] = {keysyms[next], keysyms[next]};  // the same with or without shift
    XChangeKeyboardMapping(mDisplay, code, 2, both, 1);
    // Recorded at once, so restoreKeys() also frees the bindings of a call that ran out of spare
    // keycodes and answered false.
    mBound.emplace_back(keysyms[next], static_cast<unsigned char>(code));
    ++next;
  }
  XFree(map);
  XSync(mDisplay, False);
  return next == keysyms.size();
}

void XInput::restoreKeys() {
  if (mDisplay == nullptr) return;
  for (const auto& bound : mBound) {
    KeySym none[1] = {NoSymbol};
    XChangeKeyboardMapping(mDisplay, bound.second, 1, none, 1);
  }
  mBound.clear();
  XSync(mDisplay, False);
}

bool XInput::key(unsigned long keysym, bool down) {
  if (!usable()) return false;
  const KeyCode code = keycodeOf(keysym);
  if (code == 0) return false;
  XTestFakeKeyEvent(mDisplay, code, down ? True : False, CurrentTime);
  return true;
}

bool XInput::typeKey(unsigned long keysym) {
  if (!usable()) return false;
  const KeyCode code = keycodeOf(keysym);
  if (code == 0) return false;
  // The key's unshifted level gives another keysym: the shift makes this one.
  // A bound key gives its keysym on both levels.
  bool bound = false;
  for (const auto& entry : mBound) bound = bound || entry.first == keysym;
  // For 'A' the key's first level holds 'a', so the shift is needed; for 'a' it isn't.
  const bool shifted = !bound && XkbKeycodeToKeysym(mDisplay, code, 0, 0) != keysym;
  if (shifted) key(XK_Shift_L, true);
  XTestFakeKeyEvent(mDisplay, code, True, CurrentTime);
  XTestFakeKeyEvent(mDisplay, code, False, CurrentTime);
  if (shifted) key(XK_Shift_L, false);
  return true;
}

bool XInput::typeText(const std::string& text) {
  bool typed = true;
  // typeKey() stands before the && so that one character without a key doesn't stop the rest; the
  // answer is still false. Latin-1 characters have keysyms equal to their codes, which lets the
  // byte serve as the keysym.
  for (const char c : text) typed = typeKey(c == '\n' ? XK_Return : static_cast<unsigned char>(c)) && typed;
  return typed;
}

bool XInput::pointer(int& x, int& y) const {
  if (mDisplay == nullptr) return false;
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0;
  unsigned int mask = 0;
  return XQueryPointer(mDisplay, mWindow, &root, &child, &rootX, &rootY, &x, &y, &mask) != 0;
}

void XInput::flush() {
  if (mDisplay != nullptr) XSync(mDisplay, False);
}

}  // namespace qvtest
