/*
 * Turns a pixel size into a font and a character grid, and key presses into edit commands. The
 * constructor goes through fitFont, which picks the font for the requested grid and then sizes the
 * model; layoutParts sizes the model again but keeps the font. mFontSize must therefore be set
 * before resizeTextModel or cellAt runs, since both measure with it. translateKey uses no
 * component state, just its arguments and the key tables.
 */
#include "gui/TextComponent.h"

#include "gui/Alphabet.h"
#include "gui/GuiMode.h"

#include <SDL_keysym.h>

#include <climits>

namespace {

struct KeyCommand {
  int key;
  int command;
};

// Letters with control.
const KeyCommand kControlLetters[] = {
    {SDLK_a, TextComponent::kLineStart}, {SDLK_b, TextComponent::kLeft},  {SDLK_c, TextComponent::kCopy},
    {SDLK_d, TextComponent::kDelete},    {SDLK_e, TextComponent::kLineEnd}, {SDLK_f, TextComponent::kRight},
    {SDLK_u, TextComponent::kClear},     {SDLK_v, TextComponent::kPaste}, {SDLK_x, TextComponent::kCut},
};

// The movement keys, whatever the modifiers.
const KeyCommand kMovementKeys[] = {
    {SDLK_HOME, TextComponent::kLineStart}, {SDLK_UP, TextComponent::kUp},
    {SDLK_PAGEUP, TextComponent::kPageUp},  {SDLK_LEFT, TextComponent::kLeft},
    {SDLK_RIGHT, TextComponent::kRight},    {SDLK_END, TextComponent::kLineEnd},
    {SDLK_DOWN, TextComponent::kDown},      {SDLK_PAGEDOWN, TextComponent::kPageDown},
};

// The keypad's movement keys, while num lock is off.
const KeyCommand kKeypadMovement[] = {
    {SDLK_KP7, TextComponent::kLineStart}, {SDLK_KP8, TextComponent::kUp},    {SDLK_KP9, TextComponent::kPageUp},
    {SDLK_KP4, TextComponent::kLeft},      {SDLK_KP6, TextComponent::kRight}, {SDLK_KP1, TextComponent::kLineEnd},
    {SDLK_KP2, TextComponent::kDown},      {SDLK_KP3, TextComponent::kPageDown},
};

// A miss gives 0, which can't be mistaken for a command because the command values start at 4096.
// Callers rely on this to test the result as a condition.
template <size_t N>
int lookUp(const KeyCommand (&table)[N], int key) {
  for (const KeyCommand& entry : table) {
    if (entry.key == key) return entry.command;
  }
  return 0;
}

// Control wins when shift is held too.
int insertCommand(int modifiers) {
  if (modifiers & TextComponent::kControl) return TextComponent::kCopy;
  if (modifiers & TextComponent::kShift) return TextComponent::kPaste;
  return TextComponent::kInsert;
}

int deleteCommand(int modifiers) {
  return (modifiers & TextComponent::kShift) ? TextComponent::kCut : TextComponent::kDelete;
}

}  // namespace

TextComponent::TextComponent(float width, float height, int columns, int rows, bool wrapped)
    : mPeer(rows, columns, wrapped) {
  fitFont(width, height, columns, rows);
}

void TextComponent::layoutParts() {
  CompositeComponent::layoutParts();
  resizeTextModel(getWidth(), getHeight());
}

void TextComponent::fitFont(float width, float height, int columns, int rows) {
  mFontSize = Alphabet::getInstance()->getFontToFitConsole(gui::truncateToInt(width), gui::truncateToInt(height),
                                                           columns, rows);
  resizeTextModel(width, height);
}

void TextComponent::resizeTextModel(float width, float height) {
  const Alphabet* text = Alphabet::getInstance();
  mPeer.setHeight(gui::truncateToInt(height / text->cellHeight(mFontSize)));
  // The most columns whose text fits the width: a first guess from the
  // measures, then corrected by the text widths themselves, so that a
  // huge width costs no long count.
  int columns = 0;
  // The first column needs a whole cell and each further one an advance. With width 100, cell
  // width 10 and advance 8, room is 90, which holds 11 advances and so gives a first guess of 12
  // columns.
  const float room = width - text->cellWidth(mFontSize);
  if (room >= 0.0f) {
    const int advances = gui::truncateToInt(room / text->advance(mFontSize));
    // Adding one to INT_MAX would overflow.
    columns = advances == INT_MAX ? INT_MAX : advances + 1;
  }
  while (columns > 0 && text->textWidth(columns, mFontSize) > width) --columns;
  while (columns < INT_MAX && text->textWidth(columns + 1, mFontSize) <= width) ++columns;
  mPeer.setWidth(columns);
}

// The result has no upper limit, so it can lie beyond the text. With an advance of 8, a local x of
// -4 still gives column 0, and -8 gives -1.
void TextComponent::cellAt(int& row, int& col, int pixelX, int pixelY) const {
  float x = static_cast<float>(pixelX);
  float y = static_cast<float>(pixelY);
  screenToLocal(x, y);
  const Alphabet* text = Alphabet::getInstance();
  col = gui::truncateToInt(x / text->advance(mFontSize));
  row = gui::truncateToInt(y / text->cellHeight(mFontSize));
}

// An empty model gives 0 instead of -1, so cursorToEnd never passes a negative row.
int TextComponent::lastRow() const {
  const int rows = mPeer.rowCount();
  return rows > 0 ? rows - 1 : 0;
}

void TextComponent::cursorToEnd() {
  const int row = lastRow();
  mPeer.setCursor(row, mPeer.rowLength(row));
}

// The order of the tests matters: control letters come first, and a control combination without an
// entry falls through, so control with Home still means kLineStart.
int TextComponent::translateKey(int key, int modifiers) {
  const bool numLock = (modifiers & kNumLock) != 0;
  if (modifiers & kControl) {
    if (const int command = lookUp(kControlLetters, key)) return command;
  }
  if (key == SDLK_RETURN) return kEnter;
  if (const int command = lookUp(kMovementKeys, key)) return command;
  if (key == SDLK_INSERT) return insertCommand(modifiers);
  if (key == SDLK_DELETE) return deleteCommand(modifiers);
  // Everything below concerns the keypad, so with num lock on its keys, enter included, come back
  // as plain key codes.
  if (numLock) return key;
  if (key == SDLK_KP_ENTER) return kEnter;
  if (const int command = lookUp(kKeypadMovement, key)) return command;
  if (key == SDLK_KP0) return insertCommand(modifiers);
  if (key == SDLK_KP_PERIOD) return deleteCommand(modifiers);
  return key;
}
