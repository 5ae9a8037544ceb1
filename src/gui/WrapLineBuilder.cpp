/*
 * Gathers words into a current line and moves it to the finished rows once it is full or broken.
 * mRoom counts the characters left, and closeLine restores it through clear.
 */
#include "gui/WrapLineBuilder.h"

#include <algorithm>

WrapLineBuilder::WrapLineBuilder(int maxLineLength) : mMaxLineLength(std::max(maxLineLength, 1)) { clear(); }

void WrapLineBuilder::clear() {
  mRoom = mMaxLineLength;
  mLine.clear();
  mLineColors.clear();
}

void WrapLineBuilder::closeLine() {
  if (mLine.empty() || mLine.back() != '\n') {
    mLine += '\r';
    mLineColors += static_cast<char>(1);
  }
  mRows.push_back(mLine);
  mColorRows.push_back(mLineColors);
  clear();
}

void WrapLineBuilder::append(const std::string& text, const std::string& colors) {
  mLine += text;
  mLineColors += colors;
}

bool WrapLineBuilder::add(WrapToken& token) {
  switch (token.kind) {
    case WrapToken::kSoftBreak:
      // The next row's words continue this line while it has room.
      if (mRoom > 0) return false;
      closeLine();
      return true;
    case WrapToken::kLineBreak:
      append(token.text, token.colors);
      closeLine();
      return true;
    case WrapToken::kEnd:
      if (!mLine.empty()) closeLine();
      return true;
    default:
      break;
  }
  if (mRoom < token.wordLength && !mLine.empty()) closeLine();
  // With a maximum of 5, a word of 12 letters fills two rows of 5, and the last 2 letters start a
  // third line with room for 3 more.
  while (token.wordLength > mRoom) {
    const size_t cut = std::min(static_cast<size_t>(mMaxLineLength), token.text.size());
    append(token.text.substr(0, cut), token.colors.substr(0, cut));
    closeLine();
    token.text.erase(0, cut);
    token.colors.erase(0, std::min(cut, token.colors.size()));
    token.wordLength -= mMaxLineLength;
  }
  append(token.text, token.colors);
  // The blanks count here but not in the fit test, so they may hang past the limit and take mRoom
  // below zero.
  mRoom -= static_cast<int>(token.text.size());
  return false;
}
