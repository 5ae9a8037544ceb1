#ifndef QV_GUI_TEXTBOXWRAPPED_H
#define QV_GUI_TEXTBOXWRAPPED_H

// A text model that word-wraps its rows at the view's width: after every
// change the rows around the cursor are wrapped again, and the paragraph
// is re-flowed up to the first row end where a line closes. Soft breaks
// ('\r') are added, moved and removed; the characters and their colours
// stay. Changing the width does not re-wrap: the owner calls wrapText.
#include "gui/TextBox.h"

#include <string>

class TextBoxWrapped : public TextBox {
public:
  TextBoxWrapped(int height, int width) : TextBox(height, width) {}
  ~TextBoxWrapped() override = default;

  // Wraps the whole text; the cursor ends at the end of the last row.
  void setText(const std::string& text) override;
  // With the soft breaks.
  std::string getText() const override;
  std::string getSelectedText() const override;
  void deleteSelection() override;
  void deleteChar(bool backward) override;
  // Character by character, each wrapped as it comes.
  void insertText(const std::string& text) override;
  bool insertChar(char c) override;

private:
  // The row before the cursor's, or the cursor's on the first row.
  int rowBeforeCursor() const { return mCursor.row > 0 ? mCursor.row - 1 : mCursor.row; }
};

#endif
