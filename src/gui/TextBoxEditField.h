#ifndef QV_GUI_TEXTBOXEDITFIELD_H
#define QV_GUI_TEXTBOXEDITFIELD_H

// The single-line text model of edit fields: one row of characters with a
// palette index each, a cursor column, a selection anchor column and a
// horizontal scroll. Row arguments are ignored, the vertical operations do
// nothing, and line feeds and carriage returns never enter the text.
//
// Columns are clamped into 0 .. the text's length, lower bound first.
#include "gui/TextBoxPeerImpl.h"

#include <string>

class TextBoxEditField : public TextBoxPeerImpl {
public:
  explicit TextBoxEditField(int width) : mWidth(width) {}
  ~TextBoxEditField() override = default;
  TextBoxEditField(const TextBoxEditField&) = delete;
  TextBoxEditField& operator=(const TextBoxEditField&) = delete;

  int getWidth() const override { return mWidth; }
  int getHeight() const override { return 1; }
  // A width of 0 is ignored.
  void setWidth(int columns) override;
  void setHeight(int) override {}
  int rowCount() const override { return 1; }
  int rowLength(int row) const override;
  int scrollRow() const override { return 0; }
  int scrollColumn() const override { return mFirstColumn; }
  // Always the whole range (0 and 1), however long the text.
  bool getVerticalScrollFraction(float* first, float* last) const override;
  bool getHorizontalScrollFraction(float* first, float* last) const override;
  void setVerticalScrollFraction(float) override {}
  void setHorizontalScrollFraction(float) override {}
  void scrollRows(int) override {}
  void scrollColumns(int delta) override;
  bool isCursorVisible() const override;
  bool makeCursorVisible() override;
  bool setCursor(int row, int col) override;
  bool setCursorInView(int row, int col) override;
  bool moveCursor(int rows, int cols) override;
  bool cursorLeft() override;
  bool cursorRight() override;
  void getCursor(int* row, int* col) const override;
  void getCursorInView(int* row, int* col) const override;
  void startSelection() override;
  void clearSelection() override { mAnchorColumn = -1; }
  void setSelectionAnchor(int row, int col) override;
  void setColor(signed char index) override;
  signed char getColorAtCursor() const override { return getColorAt(0, mCursorColumn); }
  signed char getColorAt(int row, int col) const override;
  bool setSelectionColor(signed char index) override;
  // Keeps the first line that is not empty.
  void setText(const std::string& text) override;
  std::string getText() const override;
  std::string getSelectedText() const override;
  bool hasSelection() const override { return mAnchorColumn != -1; }
  void deleteSelection() override;
  // Inserts the first run of the text without line ends.
  void insertText(const std::string& text) override;
  bool insertChar(char c) override;
  std::string getVisibleRowText(int viewRow) const override;
  std::string getVisibleRowColors(int viewRow) const override;
  void wrapText(int, int) override {}

  virtual bool isSelected(int col) const;

  int firstColumn() const { return mFirstColumn; }
  int anchorColumn() const { return mAnchorColumn; }
  const std::string& colors() const { return mColors; }
  signed char color() const override { return mColor; }

private:
  int clampColumn(long long col) const;
  int length() const { return static_cast<int>(mText.size()); }
  void selectionRange(int& start, int& end) const;

  int mWidth;
  int mFirstColumn = 0;
  std::string mText;
  int mCursorColumn = 0;
  int mAnchorColumn = -1;
  std::string mColors;
  signed char mColor = 1;
};

#endif
