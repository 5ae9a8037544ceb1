#ifndef QV_GUI_TEXTBOX_H
#define QV_GUI_TEXTBOX_H

// The multi-line text model of text boxes and lists. Every row string holds
// its characters followed by exactly one terminator: '\n', a line break of
// the text, or '\r', a row end that is not part of the text (it closes text
// typed into an empty model, and marks the soft breaks of wrapping). The
// terminator is never counted in a row's length and never shown. Each row
// has a colour row with one palette index per byte, terminator included.
//
// The text (getText, character offsets) is the rows joined with every '\r'
// removed. The selection runs from the smaller of anchor and cursor
// (included) to the larger (excluded); the anchor may lie on the row after
// the last one, which stands for the end of the text (a list deletes its
// last item that way).
//
// Clamps apply the upper bound first, so a range that is empty gives its
// lower bound.
#include "gui/TextBoxPeerImpl.h"

#include <list>
#include <string>

class TextBox : public TextBoxPeerImpl {
public:
  using Rows = std::list<std::string>;

  struct Cell {
    int row;
    int col;
    bool operator<(const Cell& other) const {
      return row < other.row || (row == other.row && col < other.col);
    }
    bool operator==(const Cell& other) const { return row == other.row && col == other.col; }
  };

  // The palette index of new text until setColor.
  static constexpr signed char kDefaultColor = 1;

  TextBox(int height, int width);
  ~TextBox() override = default;
  TextBox(const TextBox&) = delete;
  TextBox& operator=(const TextBox&) = delete;

  int getWidth() const override { return mWidth; }
  int getHeight() const override { return mHeight; }
  void setWidth(int columns) override;
  void setHeight(int rows) override;
  int rowCount() const override { return static_cast<int>(mRows.size()); }
  int rowLength(int row) const override;
  int scrollRow() const override { return mScroll.row; }
  int scrollColumn() const override { return mScroll.col; }
  bool getVerticalScrollFraction(float* first, float* last) const override;
  bool getHorizontalScrollFraction(float* first, float* last) const override;
  void setVerticalScrollFraction(float fraction) override;
  void setHorizontalScrollFraction(float fraction) override;
  void scrollRows(int delta) override;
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
  void clearSelection() override;
  void setSelectionAnchor(int row, int col) override;
  void setColor(signed char index) override;
  signed char getColorAtCursor() const override;
  signed char getColorAt(int row, int col) const override;
  bool setSelectionColor(signed char index) override;
  void setText(const std::string& text) override;
  std::string getText() const override;
  std::string getSelectedText() const override;
  bool hasSelection() const override { return mAnchor.row >= 0; }
  void deleteSelection() override;
  void insertText(const std::string& text) override;
  bool insertChar(char c) override;
  std::string getVisibleRowText(int viewRow) const override;
  std::string getVisibleRowColors(int viewRow) const override;
  void wrapText(int firstRow, int lastRow) override;

  virtual void updateLongestRow();
  // A row by number, walking from the nearer end; the end position for a
  // number outside the rows.
  virtual Rows::iterator getRow(int row);
  virtual Rows::iterator getColorRow(int row);
  virtual Rows::const_iterator getRow(int row) const;
  virtual Rows::const_iterator getColorRow(int row) const;
  virtual bool isSelected(int row, int col) const;
  // Appends the next row (and colour row) to this one and removes it;
  // this row string's former length. The caller removes the terminator
  // first.
  virtual int joinRows(int row);
  // The cursor as a character offset in the text, and back.
  virtual int getCursorOffset() const;
  virtual void setCursorOffset(int offset);
  // Without the terminator; 0 for the end position.
  virtual int getRowLength(Rows::const_iterator row) const;
  // What the row gives the text: the terminator counts when it is '\n'.
  virtual int getRowTextLength(Rows::const_iterator row) const;

  // The model as it is, for the widgets' and the tests' reading.
  const Rows& rows() const { return mRows; }
  const Rows& colorRows() const { return mColors; }
  int longestRow() const { return mLongestRow; }
  Cell anchor() const { return mAnchor; }
  signed char color() const override { return mColor; }

protected:
  // The selection's start and end in order.
  void selectionRange(Cell& start, Cell& end) const;
  // The cursor back into the rows, as setCursor clamps it, without scrolling.
  void clampCursor();

  int mHeight;
  int mWidth;
  int mLongestRow = 0;
  Cell mScroll = {0, 0};
  Rows mRows;
  Cell mCursor = {0, 0};
  Cell mAnchor = {-1, -1};
  Rows mColors;
  signed char mColor = kDefaultColor;

private:
  // A row string's terminators; checked as assertions.
  void checkRow(const std::string& row) const;
};

#endif
