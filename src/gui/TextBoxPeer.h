#ifndef QV_GUI_TEXTBOXPEER_H
#define QV_GUI_TEXTBOXPEER_H

// The handle through which a text widget reaches its text model. It picks
// the model once, from the grid it is made with: one row gives a
// single-line model (never wrapped), more rows a wrapping model when
// wrapping is asked for, else a plain multi-line one. Every operation is
// handed to the model unchanged. The handle owns the model.
#include "gui/TextBoxPeerImpl.h"

#include <memory>
#include <string>

class TextBoxPeer {
public:
  TextBoxPeer(int rows, int columns, bool wrap);
  ~TextBoxPeer();
  TextBoxPeer(const TextBoxPeer&) = delete;
  TextBoxPeer& operator=(const TextBoxPeer&) = delete;

  // true starts a selection at the cursor, false ends it.
  void setSelecting(bool selecting);

  virtual bool isCursorVisible() const { return mImpl->isCursorVisible(); }
  virtual bool makeCursorVisible() { return mImpl->makeCursorVisible(); }
  virtual void wrapText(int firstRow, int lastRow) { mImpl->wrapText(firstRow, lastRow); }

  int getWidth() const { return mImpl->getWidth(); }
  int getHeight() const { return mImpl->getHeight(); }
  void setWidth(int columns) { mImpl->setWidth(columns); }
  void setHeight(int rows) { mImpl->setHeight(rows); }
  int rowCount() const { return mImpl->rowCount(); }
  int rowLength(int row) const { return mImpl->rowLength(row); }
  int scrollRow() const { return mImpl->scrollRow(); }
  int scrollColumn() const { return mImpl->scrollColumn(); }
  bool getVerticalScrollFraction(float* first, float* last) const {
    return mImpl->getVerticalScrollFraction(first, last);
  }
  bool getHorizontalScrollFraction(float* first, float* last) const {
    return mImpl->getHorizontalScrollFraction(first, last);
  }
  void setVerticalScrollFraction(float fraction) { mImpl->setVerticalScrollFraction(fraction); }
  void setHorizontalScrollFraction(float fraction) { mImpl->setHorizontalScrollFraction(fraction); }
  void scrollRows(int delta) { mImpl->scrollRows(delta); }
  void scrollColumns(int delta) { mImpl->scrollColumns(delta); }
  bool setCursor(int row, int col) { return mImpl->setCursor(row, col); }
  bool setCursorInView(int row, int col) { return mImpl->setCursorInView(row, col); }
  bool moveCursor(int rows, int cols) { return mImpl->moveCursor(rows, cols); }
  bool cursorLeft() { return mImpl->cursorLeft(); }
  bool cursorRight() { return mImpl->cursorRight(); }
  void getCursor(int* row, int* col) const { mImpl->getCursor(row, col); }
  void getCursorInView(int* row, int* col) const { mImpl->getCursorInView(row, col); }
  void startSelection() { mImpl->startSelection(); }
  void clearSelection() { mImpl->clearSelection(); }
  void setSelectionAnchor(int row, int col) { mImpl->setSelectionAnchor(row, col); }
  void setColor(signed char index) { mImpl->setColor(index); }
  signed char getColorAtCursor() const { return mImpl->getColorAtCursor(); }
  signed char getColorAt(int row, int col) const { return mImpl->getColorAt(row, col); }
  bool setSelectionColor(signed char index) { return mImpl->setSelectionColor(index); }
  void setText(const std::string& text) { mImpl->setText(text); }
  std::string getText() const { return mImpl->getText(); }
  std::string getSelectedText() const { return mImpl->getSelectedText(); }
  void deleteSelection() { mImpl->deleteSelection(); }
  void deleteChar(bool backward) { mImpl->deleteChar(backward); }
  void insertText(const std::string& text) { mImpl->insertText(text); }
  bool insertChar(char c) { return mImpl->insertChar(c); }
  std::string getVisibleRowText(int viewRow) const { return mImpl->getVisibleRowText(viewRow); }
  std::string getVisibleRowColors(int viewRow) const { return mImpl->getVisibleRowColors(viewRow); }

  // The model itself.
  const TextBoxPeerImpl& impl() const { return *mImpl; }

private:
  std::unique_ptr<TextBoxPeerImpl> mImpl;
};

#endif
