#ifndef QV_GUI_WRAPGETTER_H
#define QV_GUI_WRAPGETTER_H

// Reads the rows of a text model as wrap tokens, from a first row on. The
// stop row is the row after the last one that must be read; once the
// reader has passed it (or the rows end) the wrap may stop at the next row
// end that closes a line.
#include "gui/WrapToken.h"

#include <list>
#include <string>

class WrapGetter {
public:
  using Rows = std::list<std::string>;

  // Words are separated by these; rows end with one of the others.
  static const char* const kBlanks;
  static const char* const kRowEnds;

  WrapGetter(Rows& rows, Rows& colorRows, Rows::iterator first, Rows::iterator firstColors, Rows::iterator stop);

  // The next token; whether the wrap may stop after it.
  bool next(WrapToken& token);
  // The break position of the current row: its first terminator.
  void findEol();

  bool stopReached() const { return mStopReached; }
  bool rowsEnded() const { return mRowsEnded; }
  // The row being read (the end position once the rows have ended).
  Rows::iterator currentRow() const { return mRow; }
  Rows::iterator currentColorRow() const { return mColorRow; }

private:
  void advanceRow();

  Rows& mRows;
  Rows& mColorRows;
  Rows::iterator mRow;
  Rows::iterator mStop;
  Rows::iterator mColorRow;
  size_t mPosition = 0;
  size_t mBreak = 0;
  bool mStopReached = false;
  bool mRowsEnded = false;
};

#endif
