/*
 * Walks the text rows and colour rows in step and cuts them into tokens. A row yields its words
 * and then one break token, after which advanceRow moves on and findEol finds the next terminator;
 * past the last row, next keeps giving kEnd. Both lists need the same number of rows, because only
 * the text iterator is checked against its end.
 */
#include "gui/WrapGetter.h"

#include "util/ErrorLog.h"

#include <algorithm>

const char* const WrapGetter::kBlanks = " \t";
const char* const WrapGetter::kRowEnds = "\r\n";

WrapGetter::WrapGetter(Rows& rows, Rows& colorRows, Rows::iterator first, Rows::iterator firstColors,
                       Rows::iterator stop)
    : mRows(rows), mColorRows(colorRows), mRow(first), mStop(stop), mColorRow(firstColors) {
  if (mRow == mRows.end()) {
    mStopReached = true;
    mRowsEnded = true;
    mBreak = 0;
  } else {
    findEol();
  }
}

void WrapGetter::findEol() {
  if (mRow == mRows.end()) {
    if (ErrorLog::isEnabled('w')) ErrorLog::printString("WrapGetter::findEol(): reached end of input");
    mBreak = 0;
    return;
  }
  mBreak = mRow->find_first_of(kRowEnds);
  if (mBreak == std::string::npos) {
    if (ErrorLog::isEnabled('e')) ErrorLog::printString("WrapGetter: Can't find an EOL on this line: '" + *mRow + "'");
    // The whole row then counts as words, and next ends it with a soft break.
    mBreak = mRow->size();
  }
}

bool WrapGetter::next(WrapToken& token) {
  token.text.clear();
  token.colors.clear();
  token.wordLength = 0;
  if (mRowsEnded) {
    token.kind = WrapToken::kEnd;
    return true;
  }
  const std::string& row = *mRow;
  if (mPosition < mBreak) {
    // For "ab  cd\r" the first word ends at 2 and the next starts at 4, so the token is "ab  "
    // with a word length of 2. Blanks at the start of a row form a token of word length 0.
    size_t wordEnd = row.find_first_of(kBlanks, mPosition);
    // Terminators aren't blanks, so without this limit the row's last word would include its
    // terminator.
    if (wordEnd == std::string::npos || wordEnd > mBreak) wordEnd = mBreak;
    size_t next = row.find_first_not_of(kBlanks, wordEnd);
    if (next == std::string::npos || next > mBreak) next = mBreak;
    token.kind = WrapToken::kWord;
    token.text = row.substr(mPosition, next - mPosition);
    // The model keeps a colour for every byte; a short colour row reads as
    // the default colour.
    token.colors = mColorRow->substr(std::min(mPosition, mColorRow->size()), next - mPosition);
    token.colors.resize(token.text.size(), 1);
    token.wordLength = static_cast<int>(wordEnd - mPosition);
    mPosition = next;
    return false;
  }
  const bool lineBreak = mPosition < row.size() && row[mBreak] == '\n';
  token.kind = lineBreak ? WrapToken::kLineBreak : WrapToken::kSoftBreak;
  token.text = lineBreak ? "\n" : "\r";
  token.colors = std::string(1, 1);
  advanceRow();
  return true;
}

void WrapGetter::advanceRow() {
  ++mRow;
  ++mColorRow;
  mPosition = 0;
  if (mRow == mRows.end()) {
    mStopReached = true;
    mRowsEnded = true;
    mBreak = 0;
    return;
  }
  findEol();
  if (mRow == mStop) mStopReached = true;
}
