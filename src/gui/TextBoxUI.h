#ifndef QV_GUI_TEXTBOXUI_H
#define QV_GUI_TEXTBOXUI_H

// The multi-line text box: an edit component with a vertical scroll bar
// on its right edge and, unless its text is word-wrapped, a horizontal one
// along its bottom edge. The bars show the model's scroll position after
// every change, and moving a bar scrolls the model. Enter breaks the row
// and reports a MajorChange with an empty text at once.
#include "gui/EditComponent.h"
#include "util/RCPtr.h"

#include <string>

class vcScrollBar;

class TextBoxUI : public EditComponent {
public:
  TextBoxUI(float width, float height, int columns, int rows, const std::string& text, bool editable, bool wrapped);
  ~TextBoxUI() override;

  void drawSelf() override;
  bool handleComponentEvent(const Event& event) override;
  // The bars are placed, then the text gets the room they leave.
  void layoutParts() override;
  void viewChanged() override { layoutParts(); }

  virtual void rewrapRows(int firstRow, int lastRow) { mPeer.wrapText(firstRow, lastRow); }
  virtual void sendEnterMajorChange();

  vcScrollBar* verticalBar() const { return mVScroll.get(); }
  vcScrollBar* horizontalBar() const { return mHScroll.get(); }

private:
  bool handleKeyPress(const Event& event);

  RCPtr<vcScrollBar> mVScroll;
  RCPtr<vcScrollBar> mHScroll;
  float mHScrollHeight = 0.0f;
};

#endif
