/*
 * Holds what the models share: one selection bit for all of them, the cut of a row to the view,
 * and single-character deletion.
 */
#include "gui/TextBoxPeerImpl.h"

#include <algorithm>

namespace {

signed char gSelectionBit = TextBoxPeerImpl::kInitialSelectionBit;

}  // namespace

signed char TextBoxPeerImpl::getSelectionBit() { return gSelectionBit; }

void TextBoxPeerImpl::setSelectionBit(signed char bit) { gSelectionBit = bit; }

std::string TextBoxPeerImpl::cutToView(std::string text, int firstColumn, int width, char fill) {
  // With first column 2 and width 4, "abc" becomes "c" and three fills.
  if (firstColumn > 0) text.erase(0, std::min(static_cast<size_t>(firstColumn), text.size()));
  const size_t cells = width > 0 ? static_cast<size_t>(width) : 0;
  text.resize(cells, fill);
  return text;
}

void TextBoxPeerImpl::deleteChar(bool backward) {
  // Stepping the cursor away from a fresh anchor selects the one character to delete.
  if (!hasSelection()) {
    startSelection();
    if (backward) {
      cursorLeft();
    } else {
      cursorRight();
    }
  }
  deleteSelection();
}

signed char TextBoxPeerImpl::newTextColor() const { return color() != 0 ? color() : getColorAtCursor(); }
