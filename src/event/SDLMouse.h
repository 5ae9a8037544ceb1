#ifndef QV_EVENT_SDLMOUSE_H
#define QV_EVENT_SDLMOUSE_H

#include <cstdint>

// The pointer position and button state. The position follows the
// system's pointer (SDL's, which is the X server's in a window): each
// update takes it when it has moved and keeps it inside the window (SDL's
// motion events are switched off). Button presses and releases become
// "MouseDown..."/"MouseUp..." events at the pointer's position of their
// moment, each after a "MouseMove" there when the pointer had moved; the
// rest of a frame's motion is one "MouseMove". In relative mode (game
// mode, the mouse steers the camera) getX/getY give the last frame's
// motion instead of the position. The window's size comes from the
// event::WindowSizeHost, the drag facts from the installed
// event::DragStatus.
class SDLMouse {
public:
  static constexpr int kEventsPerTake = 32;
  static constexpr uint32_t kButtonLeft = 1;    // SDL's mask bits
  static constexpr uint32_t kButtonMiddle = 2;
  static constexpr uint32_t kButtonRight = 4;
  static constexpr int32_t kMoveLeftHeld = 1;   // `i` of "MouseMove"
  static constexpr int32_t kMoveRightHeld = 2;

  // Made on first use, never destroyed.
  static SDLMouse* getInstance();

  SDLMouse(const SDLMouse&) = delete;
  SDLMouse& operator=(const SDLMouse&) = delete;

  // Centres the platform pointer, reads it, drops stored motion and
  // switches SDL's motion events off.
  bool init();
  // Posts this frame's button and motion events, refreshes the drag facts.
  bool update();

  // Stores the position; the system's pointer stays where it is.
  void setPosition(int x, int y);
  // The system's pointer is at (x, y) (the window has just regained it):
  // the stored position takes it, and later updates follow it from there.
  void takeSystemPosition(int x, int y);
  // Puts the system's pointer and the stored position at (x, y): the put
  // back after a pan or a drag step. The pointer's jump is no motion of
  // the player's, and neither is a motion SDL read before the jump: the
  // jump took the system's pointer away from it.
  void warpTo(int x, int y);
  int getX() const { return mRelative ? mDx : mX; }
  int getY() const { return mRelative ? mDy : mY; }
  int getAbsoluteX() const { return mX; }
  int getAbsoluteY() const { return mY; }
  bool isLeftButtonDown() const { return (mButtons & kButtonLeft) != 0; }
  bool isRightButtonDown() const { return (mButtons & kButtonRight) != 0; }
  uint32_t getButtons() const { return mButtons; }

  void setRelativeMode() { mRelative = true; }
  void clearRelativeMode() { mRelative = false; }
  bool isRelativeMode() const { return mRelative; }

  bool isDragging() const { return mDragging; }
  bool isOverDropTarget() const { return mOverDropTarget; }

  bool reacquire() { return true; }
  void unacquire() {}
  bool close() { return true; }

private:
  SDLMouse() = default;
  // Moves the system's pointer and has SDL read the server's reports up to
  // the move, so that SDL's pointer is no longer the one from before it.
  static void warpSystemPointer(int x, int y);
  void postButtonEvents(int32_t& lastTime);
  // Takes the system pointer's position, when it has moved since it was
  // last taken, and posts a "MouseMove" when that moves the stored one.
  void follow(int systemX, int systemY, uint32_t buttons, int32_t time);
  void refreshDragFacts();

  uint32_t mButtons = 0;
  int32_t mDx = 0;
  int32_t mX = 0;
  int32_t mDy = 0;
  int32_t mY = 0;
  // Where the system's pointer was last seen (or put).
  int32_t mSystemX = 0;
  int32_t mSystemY = 0;
  bool mRelative = false;
  bool mDragging = false;
  bool mOverDropTarget = false;
};

#endif
