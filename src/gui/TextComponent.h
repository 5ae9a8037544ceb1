#ifndef QV_GUI_TEXTCOMPONENT_H
#define QV_GUI_TEXTCOMPONENT_H

// The base of every component that shows a grid of characters (lists,
// edit fields, text boxes). It owns the text model, picks the largest font
// in which the grid asked for fits the component, keeps the model's rows
// and columns in step with the component's size, finds the character cell
// under the pointer and maps key presses to edit commands. It draws
// nothing of its own: each subclass draws its rows.
#include "gui/CompositeComponent.h"
#include "gui/TextBoxPeer.h"

class TextComponent : public CompositeComponent {
public:
  // The edit commands; they lie above every key code, so a caller tells
  // them from plain keys by value.
  enum Command {
    kLineStart = 4096,
    kUp = 4097,
    kPageUp = 4098,
    kLeft = 4099,
    kRight = 4100,
    kLineEnd = 4101,
    kDown = 4102,
    kPageDown = 4103,
    kInsert = 4104,
    kDelete = 4105,
    kEnter = 4106,
    kCopy = 4107,
    kCut = 4108,
    kPaste = 4109,
    kClear = 4110,
  };

  // The keyboard's modifier bits.
  static constexpr int kShift = 1;
  static constexpr int kCapsLock = 2;
  static constexpr int kAlt = 4;
  static constexpr int kControl = 8;
  static constexpr int kNumLock = 16;

  // A grid of columns by rows in a box of GUI units; one row makes a
  // single-line model, and wrapped asks for word wrapping.
  TextComponent(float width, float height, int columns, int rows, bool wrapped);
  ~TextComponent() override = default;

  bool acceptsFocus() const override { return true; }
  // The parts' layout, then the model's size for the component's size.
  void layoutParts() override;
  // Called by the edit components after every change of the cursor, the
  // selection, the scroll position or the text.
  virtual void viewChanged() {}

  void fitFont(float width, float height, int columns, int rows);
  // As many whole rows and columns of the font as fit the size.
  void resizeTextModel(float width, float height);
  // The cell of the view under a window pixel (not scrolled); left of or
  // above the component it is negative from one cell away.
  void cellAt(int& row, int& col, int pixelX, int pixelY) const;
  int lastRow() const;
  void cursorToEnd();

  // A key code with its modifier bits to an edit command, or the key code
  // itself. The keypad's keys are commands only while num lock is off.
  static int translateKey(int key, int modifiers);

  TextBoxPeer& getPeer() { return mPeer; }
  const TextBoxPeer& getPeer() const { return mPeer; }
  int getFontSize() const { return mFontSize; }

protected:
  TextBoxPeer mPeer;
  int mFontSize = 0;
};

#endif
