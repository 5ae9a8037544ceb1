/*
 * Chooses the text model behind the handle and maps a selecting flag onto the model's start and
 * clear calls.
 */
#include "gui/TextBoxPeer.h"

#include "gui/TextBox.h"
#include "gui/TextBoxEditField.h"
#include "gui/TextBoxWrapped.h"

namespace {

std::unique_ptr<TextBoxPeerImpl> makeModel(int rows, int columns, bool wrap) {
  // Tested before the wrap flag, which therefore has no effect on a single row.
  if (rows == 1) return std::make_unique<TextBoxEditField>(columns);
  if (wrap) return std::make_unique<TextBoxWrapped>(rows, columns);
  return std::make_unique<TextBox>(rows, columns);
}

}  // namespace

TextBoxPeer::TextBoxPeer(int rows, int columns, bool wrap) : mImpl(makeModel(rows, columns, wrap)) {}

TextBoxPeer::~TextBoxPeer() = default;

void TextBoxPeer::setSelecting(bool selecting) {
  if (selecting) {
    mImpl->startSelection();
  } else {
    mImpl->clearSelection();
  }
}
