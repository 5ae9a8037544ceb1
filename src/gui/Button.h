#ifndef QV_GUI_BUTTON_H
#define QV_GUI_BUTTON_H

// The push button: a box showing a line of text or a filled arrow, lit
// while the pointer is over it and shown pressed while the left button is
// held on it. It reports hovering, pressing and releasing with queued
// events and a click with MajorChange delivered at once; every click flips
// a toggle the owner can read.
#include "gui/ConsoleComponent.h"
#include "util/Color.h"

#include <cstdint>
#include <string>

class Button : public ConsoleComponent {
public:
  // Arrow kinds; kText for a button that shows its text.
  static constexpr int kText = 0;
  static constexpr int kNorth = 1;
  static constexpr int kSouth = 2;
  static constexpr int kEast = 3;
  static constexpr int kWest = 4;
  // Arrow buttons centre their (absent) text; see TextAlignment.h.
  static constexpr int kArrowAlignment = 5;
  // How far the pressed text moves, in GUI units on both axes.
  static constexpr float kPressedOffset = -30.0f;
  // The colours a layout's text buttons take while hovered and pressed.
  static const Color kLayoutHoverColor;
  static const Color kLayoutPressedColor;

  // A text button; the one-letter texts "N", "S", "E" and "W" make arrows.
  Button(const std::string& text, int alignment, const Color& normal, const Color& hover, const Color& pressed);
  // An arrow button, centred.
  Button(int arrow, const Color& normal, const Color& hover, const Color& pressed);
  ~Button() override = default;

  // A layout's text button: named, placed and sized, in the colour with
  // the layouts' hover and pressed colours.
  static Button* createButton(const std::string& name, float x, float y, float width, float height,
                              const std::string& text, int alignment, int red, int green, int blue);

  void drawSelf() override;
  bool handleComponentEvent(const Event& event) override;
  // The size, then the largest font that fits a text button's text.
  void setSize(float width, float height) override;

  virtual void setArrow(int arrow);
  virtual void setHighlight(bool highlighted) { mHighlighted = highlighted; }
  virtual void drawArrow(int direction, Color color, float alpha);
  virtual bool isToggled() const { return mToggled; }
  virtual void setToggled(bool toggled);

  const std::string& getText() const { return mText; }
  int getArrow() const { return mArrow; }
  int getFontSize() const { return mFontSize; }
  bool isHovered() const { return mHovered; }
  bool isPressed() const { return mPressed; }
  bool isHighlighted() const { return mHighlighted; }

private:
  static int arrowOfText(const std::string& text);

  bool hoverOn();
  bool hoverOff();
  bool press();
  // (RCObject already has a release.)
  bool releasePress();
  bool click();
  void send(int32_t type, bool deliverNow);
  Color stateColor(float& dx, float& dy) const;
  void drawText(const Color& color, float dx, float dy);

  std::string mText;
  int mArrow;
  Color mNormalColor;
  Color mHoverColor;
  Color mPressedColor;
  bool mHovered = false;
  bool mPressed = false;
  bool mToggled = false;
  bool mHighlighted = false;
  int mAlignment;
  // The small font until the first setSize picks one.
  int mFontSize = 0;
};

#endif
