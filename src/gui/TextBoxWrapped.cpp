/*
 * Edits go through TextBox first, and wrapText then settles the rows that the edit may have made
 * too long or too short.
 */
#include "gui/TextBoxWrapped.h"

#include <iterator>

void TextBoxWrapped::setText(const std::string& text) {
  TextBox::setText(text);
  if (text.empty()) return;
  mCursor = {0, 0};
  wrapText(0, -1);
  // Wrapping can change the number of rows, so the end position is taken only afterwards.
  mCursor = {rowCount() - 1, getRowLength(std::prev(mRows.cend()))};
}

std::string TextBoxWrapped::getText() const {
  std::string text;
  for (const std::string& row : mRows) text += row;
  return text;
}

std::string TextBoxWrapped::getSelectedText() const { return TextBox::getSelectedText(); }

void TextBoxWrapped::deleteSelection() {
  TextBox::deleteSelection();
  // Wrapping starts one row early because a shortened word may now fit on the row above.
  wrapText(rowBeforeCursor(), mCursor.row);
}

void TextBoxWrapped::deleteChar(bool backward) { TextBox::deleteChar(backward); }

void TextBoxWrapped::insertText(const std::string& text) {
  for (char c : text) insertChar(c);
}

bool TextBoxWrapped::insertChar(char c) {
  const bool visible = TextBox::insertChar(c);
  wrapText(rowBeforeCursor(), mCursor.row + 1);
  return visible;
}
