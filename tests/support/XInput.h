#ifndef QV_TESTS_SUPPORT_XINPUT_H
#define QV_TESTS_SUPPORT_XINPUT_H

#include <string>
#include <utility>
#include <vector>

// Input as a person's mouse and keyboard give it: pointer motion, button
// presses and releases and key strokes made by the X server itself (the
// XTest extension), so that they reach a program through its own X
// connection exactly as a device's would, with the server's pointer moving.
// Positions are pixels of one window (its top-left corner is 0, 0).
//
//   qvtest::XInput x;
//   if (!x.usable() || !x.findWindow("Title")) ...;
//   x.moveTo(120, 40);
//   x.button(1, true);
//   x.button(1, false);
//   x.typeKey(XK_Return);
//   x.flush();   // everything sent has been made by the server

typedef struct _XDisplay Display;

namespace qvtest {

class XInput {
public:
  static constexpr int kLeft = 1;
  static constexpr int kMiddle = 2;
  static constexpr int kRight = 3;

  // Opens its own connection to the display DISPLAY names.
  XInput();
  ~XInput();
  XInput(const XInput&) = delete;
  XInput& operator=(const XInput&) = delete;

  // There is a display and it offers XTest.
  bool usable() const { return mDisplay != nullptr && mHasXTest; }

  // The window positions count from (an X window id); 0 counts from the
  // root window, which is also where it starts.
  void setWindow(unsigned long window) { mWindow = window; }
  unsigned long window() const { return mWindow; }
  // The first window, breadth first below the root, whose name (WM_NAME)
  // is the title; false when there is none.
  bool findWindow(const std::string& title);
  // Gives the window the keyboard focus.
  void focus();

  // The pointer to a pixel of the window, in one motion.
  void moveTo(int x, int y);
  // The pointer to a pixel of the window along a straight path of `steps`
  // motions, as a hand moves it.
  void glideTo(int x, int y, int steps);
  // A motion by (dx, dy) from wherever the pointer is.
  void moveBy(int dx, int dy);
  // Button 1 left, 2 middle, 3 right (4 and 5 the wheel).
  void button(int number, bool down);
  // One key by its X keysym, down or up. A keysym the keyboard map lacks
  // sends nothing and answers false.
  bool key(unsigned long keysym, bool down);
  // Down and up, with a shift key held around them when the keysym lies
  // on its key's shifted level (capitals and the like).
  bool typeKey(unsigned long keysym);
  // Every character of the text (printable ASCII, and '\n' as Return).
  bool typeText(const std::string& text);
  // Binds each keysym to a keycode that has none in the server's keyboard
  // map, as a keyboard with more keys has them (a "ü" or a "€" key), so that
  // key() and typeKey() can send it; false when the map has too few spare
  // keycodes. The bindings last until restoreKeys().
  bool bindSpareKeys(const std::vector<unsigned long>& keysyms);
  // Gives the keycodes bindSpareKeys() took back their empty mapping.
  void restoreKeys();

  // Where the server's pointer is, in pixels of the window; false when the
  // pointer is on another screen.
  bool pointer(int& x, int& y) const;
  // Sends what is buffered and waits until the server has made it all.
  void flush();

private:
  bool toRoot(int x, int y, int& rootX, int& rootY) const;
  // The keycode of a keysym: a bound spare one first, else the map's.
  unsigned char keycodeOf(unsigned long keysym) const;

  Display* mDisplay = nullptr;
  bool mHasXTest = false;
  unsigned long mWindow = 0;
  std::vector<std::pair<unsigned long, unsigned char>> mBound;  // keysym, spare keycode
};

}  // namespace qvtest

#endif
