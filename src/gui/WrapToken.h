#ifndef QV_GUI_WRAPTOKEN_H
#define QV_GUI_WRAPTOKEN_H

// One piece of a text being wrapped: a word with the blanks after it, a
// line break, a soft break (a row end that wrapping may move) or the end
// of the rows. The colours hold one palette index per byte of the text.
#include <string>

struct WrapToken {
  enum Kind { kWord = 0, kLineBreak = 1, kSoftBreak = 2, kEnd = 3 };

  int kind = kEnd;
  std::string text;
  std::string colors;
  // For a word, its characters before the blanks that follow it.
  int wordLength = 0;
};

#endif
