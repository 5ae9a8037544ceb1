#ifndef QV_GUI_TEXTBOXPEERIMPL_H
#define QV_GUI_TEXTBOXPEERIMPL_H

// A text model: the characters of a text box, edit field or list as rows,
// one palette index per character, a cursor, a selection anchor, a scroll
// position and the size of the view in character cells. It knows nothing
// of fonts, pixels or events; the text widgets draw the view row by row
// from getVisibleRowText and getVisibleRowColors and turn keys and mouse
// positions into the cursor, selection and editing operations.
//
// Rows and columns are character cells; a column lies between characters
// (column 0 before the first, the row's length after the last).
#include <string>

class TextBoxPeerImpl {
public:
  // The selection bit before the GUI palette is built.
  static constexpr signed char kInitialSelectionBit = static_cast<signed char>(0x80);

  virtual ~TextBoxPeerImpl() = default;

  virtual int getWidth() const = 0;
  virtual int getHeight() const = 0;
  virtual void setWidth(int columns) = 0;
  virtual void setHeight(int rows) = 0;
  virtual int rowCount() const = 0;
  virtual int rowLength(int row) const = 0;
  virtual int scrollRow() const = 0;
  virtual int scrollColumn() const = 0;
  // The parts of the text at the top and the bottom of the view, 0 to 1;
  // either pointer may be null.
  virtual bool getVerticalScrollFraction(float* first, float* last) const = 0;
  virtual bool getHorizontalScrollFraction(float* first, float* last) const = 0;
  virtual void setVerticalScrollFraction(float fraction) = 0;
  virtual void setHorizontalScrollFraction(float fraction) = 0;
  virtual void scrollRows(int delta) = 0;
  virtual void scrollColumns(int delta) = 0;
  virtual bool isCursorVisible() const = 0;
  // Scrolls the cursor into the view; whether it was visible.
  virtual bool makeCursorVisible() = 0;
  virtual bool setCursor(int row, int col) = 0;
  virtual bool setCursorInView(int row, int col) = 0;
  virtual bool moveCursor(int rows, int cols) = 0;
  virtual bool cursorLeft() = 0;
  virtual bool cursorRight() = 0;
  virtual void getCursor(int* row, int* col) const = 0;
  virtual void getCursorInView(int* row, int* col) const = 0;
  virtual void startSelection() = 0;
  virtual void clearSelection() = 0;
  virtual void setSelectionAnchor(int row, int col) = 0;
  // The palette index of new text; 0 takes the index at the cursor.
  virtual void setColor(signed char index) = 0;
  virtual signed char color() const = 0;
  virtual signed char getColorAtCursor() const = 0;
  virtual signed char getColorAt(int row, int col) const = 0;
  virtual bool setSelectionColor(signed char index) = 0;
  virtual void setText(const std::string& text) = 0;
  virtual std::string getText() const = 0;
  virtual std::string getSelectedText() const = 0;
  virtual bool hasSelection() const = 0;
  virtual void deleteSelection() = 0;
  // The selection, or without one the character before the cursor
  // (backward) or after it; at a row's end that is the line end.
  virtual void deleteChar(bool backward);
  virtual void insertText(const std::string& text) = 0;
  virtual bool insertChar(char c) = 0;
  // A row of the view, exactly the view's width: its characters padded with
  // spaces, and their palette indices padded with 1, selected cells or-ed
  // with the selection bit.
  virtual std::string getVisibleRowText(int viewRow) const = 0;
  virtual std::string getVisibleRowColors(int viewRow) const = 0;
  // Re-wraps the rows firstRow to lastRow (a negative lastRow: to the end)
  // at the view's width.
  virtual void wrapText(int firstRow, int lastRow) = 0;

  // Shared by every model: the bit or-ed into the palette index of a
  // selected cell, so that it points into the palette's highlighted half.
  static signed char getSelectionBit();
  static void setSelectionBit(signed char bit);

  // A view string cut to width cells from the first column on, padded with
  // the fill.
  static std::string cutToView(std::string text, int firstColumn, int width, char fill);

protected:
  // The colour text typed or inserted now gets: the model's colour, or the
  // colour at the cursor when that is 0.
  signed char newTextColor() const;
};

#endif
