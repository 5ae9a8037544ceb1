#ifndef QV_GUI_WRAPLINEBUILDER_H
#define QV_GUI_WRAPLINEBUILDER_H

// Assembles wrapped rows from wrap tokens. A line holds at most the
// maximum line length of characters before the blanks of its last word; a
// word longer than a line is cut into rows of exactly that length. Every
// row it closes ends with '\n' (a line break it was given) or '\r'.
#include "gui/WrapToken.h"

#include <list>
#include <string>

class WrapLineBuilder {
public:
  using Rows = std::list<std::string>;

  // A maximum below 1 (a view narrower than two columns) counts as 1, so
  // that every row takes at least one character.
  explicit WrapLineBuilder(int maxLineLength);

  void clear();
  // Handles the token; whether it closed the line, or (an end) found it
  // empty.
  bool add(WrapToken& token);
  void closeLine();

  int maxLineLength() const { return mMaxLineLength; }
  Rows& rows() { return mRows; }
  Rows& colorRows() { return mColorRows; }

private:
  void append(const std::string& text, const std::string& colors);

  std::string mLine;
  std::string mLineColors;
  int mMaxLineLength;
  int mRoom = 0;
  Rows mRows;
  Rows mColorRows;
};

#endif
