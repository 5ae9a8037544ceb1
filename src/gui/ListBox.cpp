/*
 * Shows a scrolling list in which one item is selected by mouse, key or event. Each item has a row
 * in the text model mPeer and an entry in mItems at the same index, so both must change together.
 * The selection is not stored separately: it is the row of the model's cursor, and code that moves
 * the cursor for another purpose has to put it back. Searches select the item they find, and the
 * event handlers then report it through announceSelection or commitSelection.
 */
#include "gui/ListBox.h"

#include "event/Event.h"
#include "event/EventTypes.h"
#include "gui/Alphabet.h"
#include "gui/ConsoleColors.h"
#include "gui/EmbeddedVScroll.h"
#include "gui/GuiMode.h"
#include "gui/ListBoxIter.h"
#include "gui/TextBorder.h"
#include "gui/vcScrollBar.h"
#include "util/ErrorLog.h"

#include <SDL_keysym.h>

#include <algorithm>
#include <cctype>

namespace {

const char kScrollPart[] = "vertical";

void eraseLineBreaks(std::string& text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
}

}  // namespace

ListBox::ListBox(float width, float height, int columns, int rows)
    : TextComponent(width, height, columns, rows, false), mScrollBar(new vcScrollBar(true)) {
  addComponent(kScrollPart, new EmbeddedVScroll(mScrollBar, &mPeer, 0.0f));
  mScrollBar->setHidden(true);
}

int ListBox::selectedIndex() const {
  int row = 0;
  int col = 0;
  mPeer.getCursor(&row, &col);
  return row;
}

int ListBox::addItem(const std::string& key, const std::string& text) {
  mPeer.clearSelection();
  cursorToEnd();
  // The separator goes before the new row, so the first item gets none. The text should fill one
  // row, as rows and items are matched by index.
  if (mPeer.rowCount() != 0) mPeer.insertChar('\n');
  mPeer.insertText(text);
  const int index = itemCount();
  // An empty text into a list without rows makes none; the item still
  // needs a row of its own.
  if (mPeer.rowCount() <= index) mPeer.insertChar('\n');
  mItems.push_back(ListBoxItem{key, true, static_cast<signed char>(ConsoleColors::getInstance()->greenIndex())});
  // The insertion moved the cursor to the end. The selection now goes to the first enabled item,
  // whatever was selected before.
  if (!selectForward(0)) selectRow(0);
  if (findPartByName(kScrollPart) == nullptr) {
    ErrorLog::suspend("ListBox", __LINE__, "vScroll");
  } else if (mScrollBar->isHidden() && mPeer.getHeight() < itemCount()) {
    mScrollBar->setHidden(false);
    resizeTextModel(getWidth() - mScrollBar->getWidth(), getHeight());
    mScrollBar->setFineStep(EmbeddedVScroll::rowStep(mPeer.rowCount()));
  }
  return index;
}

void ListBox::deleteItem(int index) {
  if (!isValidIndex(index)) return;
  const int selected = selectedIndex();
  // Selects from the start of the next row back to the start of this one, so the row's line break
  // goes with it.
  mPeer.setSelectionAnchor(index + 1, 0);
  mPeer.setCursor(index, 0);
  mPeer.deleteSelection();
  mItems.erase(mItems.begin() + index);
  // Later rows move up: with 3 selected and 1 deleted, the same item is now 2. If the selected
  // item itself went, the next enabled one takes over, wrapping to the top if needed.
  if (selected < index) {
    selectRow(selected);
  } else if (selected > index) {
    selectRow(selected - 1);
  } else {
    selectForward(selected);
  }
  if (findPartByName(kScrollPart) == nullptr) {
    ErrorLog::suspend("ListBox", __LINE__, "vScroll");
  } else if (!mScrollBar->isHidden() && mPeer.getHeight() >= itemCount()) {
    mScrollBar->setHidden(true);
    resizeTextModel(getWidth(), getHeight());
    mPeer.setVerticalScrollFraction(0.0f);
  } else {
    mScrollBar->setFineStep(EmbeddedVScroll::rowStep(mPeer.rowCount()));
  }
}

void ListBox::clear() {
  mPeer.setText(std::string());
  mItems.clear();
  if (findPartByName(kScrollPart) == nullptr) {
    ErrorLog::suspend("ListBox", __LINE__, "vScroll");
  } else if (!mScrollBar->isHidden()) {
    mScrollBar->setHidden(true);
    resizeTextModel(getWidth(), getHeight());
  }
}

void ListBox::setItemEnabled(int index, bool enabled) {
  if (!isValidIndex(index)) return;
  // Written before the tests below: when the selected item is the one being enabled, it already
  // counts as enabled and needs no new selection.
  mItems[static_cast<size_t>(index)].enabled = enabled;
  const int selected = selectedIndex();
  if (enabled) {
    if (!isItemEnabled(selected)) selectRow(index);
  } else if (selected == index) {
    selectNext();
  }
}

bool ListBox::isItemEnabled(int index) const { return isValidIndex(index) && mItems[static_cast<size_t>(index)].enabled; }

void ListBox::setItemColor(int index, signed char color) {
  const ConsoleColors* colors = ConsoleColors::getInstance();
  // drawSelf uses white for the selected row and yellow for other enabled rows, so neither can
  // mark a disabled item. An item's own colour shows only while it is disabled.
  if (color == colors->whiteIndex() || color == colors->yellowIndex()) return;
  if (color < 0 || color >= ConsoleColors::kBaseColors) return;
  if (isValidIndex(index)) mItems[static_cast<size_t>(index)].color = color;
}

signed char ListBox::itemColor(int index) const {
  return isValidIndex(index) ? mItems[static_cast<size_t>(index)].color : 0;
}

// Disabled items are compared too, and the first of several equal texts wins. The item's text is
// compared without its line breaks.
bool ListBox::selectItemWithText(const std::string& text) {
  for (int i = 0; i < itemCount(); ++i) {
    if (itemText(i) == text) {
      selectItem(i);
      return true;
    }
  }
  return false;
}

bool ListBox::selectItemWithKey(const std::string& key) {
  for (int i = 0; i < itemCount(); ++i) {
    if (itemKey(i) == key) {
      selectItem(i);
      return true;
    }
  }
  return false;
}

// Reads the row by selecting it in the model, which moves the cursor; selectRow then restores the
// selection and may scroll the view.
std::string ListBox::itemText(int index) {
  if (!isValidIndex(index)) return std::string();
  const int selected = selectedIndex();
  mPeer.setSelectionAnchor(index, mPeer.rowLength(index));
  mPeer.setCursor(index, 0);
  std::string text = mPeer.getSelectedText();
  mPeer.clearSelection();
  selectRow(selected);
  eraseLineBreaks(text);
  return text;
}

std::string ListBox::itemKey(int index) const {
  if (!isValidIndex(index)) return std::string();
  std::string key = mItems[static_cast<size_t>(index)].key;
  eraseLineBreaks(key);
  return key;
}

void ListBox::selectRow(int index) {
  mPeer.setCursor(index, 0);
  const int page = mPeer.getHeight();
  // Finds the nearest disabled row less than a page above and scrolls up to show it. With a page
  // of 5, index 6, row 4 disabled and the view starting at 6, it scrolls by -2 to show rows 4 to
  // 8. The page limit keeps the selected row in view.
  for (int i = index - 1; i >= 0 && i > index - page; --i) {
    if (isItemEnabled(i)) continue;
    const int top = mPeer.scrollRow();
    if (i < top) mPeer.scrollRows(i - top);
    break;
  }
  layoutParts();
}

// Selects the first item from start to the end that passes the test, then goes on from stop up to
// start. With 5 items, start 3 and stop 0 it covers 3 to 4, then 0 to 2; stop equal to start means
// no second pass.
bool ListBox::searchForward(int start, int stop, const ItemTest& test) {
  const int count = itemCount();
  // A start equal to count is kept: the first pass is then empty, so a search without wrapping
  // from beyond the last item fails instead of starting again at 0.
  if (start < 0 || start > count) start = 0;
  const ListBoxIter end(this, count);
  for (ListBoxIter it(this, start); it != end; ++it) {
    if (!test(it.index())) continue;
    selectRow(it.index());
    return true;
  }
  if (stop >= start) return false;
  const ListBoxIter wrapEnd(this, start);
  for (ListBoxIter it(this, std::max(stop, 0)); it != wrapEnd; ++it) {
    if (!test(it.index())) continue;
    selectRow(it.index());
    return true;
  }
  return false;
}

bool ListBox::searchBackward(int start, int stop, const ItemTest& test) {
  const int count = itemCount();
  // Going back from item 0 gives a start of -1, which becomes 0, so item 0 is tested again before
  // any wrapping to the end.
  if (start < 0 || start >= count) start = 0;
  if (count == 0) return false;
  const ListBoxIter before(this, -1);
  for (ListBoxIter it(this, start); it != before; --it) {
    if (!test(it.index())) continue;
    selectRow(it.index());
    return true;
  }
  if (stop <= start) return false;
  const ListBoxIter wrapEnd(this, start);
  for (ListBoxIter it(this, std::min(stop, count - 1)); it != wrapEnd; --it) {
    if (!test(it.index())) continue;
    selectRow(it.index());
    return true;
  }
  return false;
}

bool ListBox::startsWith(int index, const std::string& text) {
  if (!isItemEnabled(index)) return false;
  const std::string item = itemText(index);
  size_t at = 0;
  // Skips leading blanks and control characters, and also bytes from 128 up, which are negative as
  // signed char. Case matters afterwards: "  Mars" starts with "Ma" but not with "ma".
  while (at < item.size() &&
         (std::isspace(static_cast<unsigned char>(item[at])) || static_cast<signed char>(item[at]) < 32)) {
    ++at;
  }
  return item.compare(at, text.size(), text) == 0 && item.size() - at >= text.size();
}

bool ListBox::selectForward(int index) {
  return searchForward(index, 0, [this](int i) { return isItemEnabled(i); });
}

bool ListBox::selectBackward(int index) {
  return searchBackward(index, itemCount() - 1, [this](int i) { return isItemEnabled(i); });
}

bool ListBox::selectForwardNoWrap(int index) {
  return searchForward(index, index, [this](int i) { return isItemEnabled(i); });
}

bool ListBox::selectBackwardNoWrap(int index) {
  return searchBackward(index, index, [this](int i) { return isItemEnabled(i); });
}

bool ListBox::selectTextForward(int index, const std::string& text) {
  return searchForward(index, 0, [this, &text](int i) { return startsWith(i, text); });
}

bool ListBox::selectTextBackward(int index, const std::string& text) {
  return searchBackward(index, itemCount() - 1, [this, &text](int i) { return startsWith(i, text); });
}

void ListBox::sendListEvent(int type) {
  const int selected = selectedIndex();
  sendEvent(Event(type, getName(), getEventTarget(), 0, 0, 0, selected, 0.0f, itemKey(selected)), false);
}

void ListBox::announceSelection() {
  sendListEvent(EvSelectUI);
  sendListEvent(EvMinorChange);
}

void ListBox::commitSelection() {
  // Listeners get a select and a minor change event first, then a second select event and the
  // major change.
  announceSelection();
  sendListEvent(EvSelectUI);
  sendListEvent(EvMajorChange);
}

void ListBox::sendKeyIgnored() { sendEvent(Event(EvKeyIgnoredUI, getName()), false); }

bool ListBox::handleComponentEvent(const Event& event) {
  // The parts come first; what they handle does not reach the list.
  if (CompositeComponent::handleComponentEvent(event)) return true;
  int viewRow = 0;
  int viewCol = 0;
  cellAt(viewRow, viewCol, event.x, event.y);
  switch (event.type) {
    case EvMouseDownLeft:
      return handleClick(viewRow);
    case EvDoSetVisible:
      announceSelection();
      return false;
    case EvKeyPress:
      return handleKey(event);
    case EvMajorChange:
      if (!namesEqual(event.target, getName())) return false;
      mPeer.setVerticalScrollFraction(event.f);
      return true;
    case EvDoAddItem: {
      // The first '=' divides key from text, so "a=b=c" has the key "a" and the text "b=c".
      const size_t equals = event.s.find('=');
      if (equals != std::string::npos) {
        addItem(event.s.substr(0, equals), event.s.substr(equals + 1));
      } else {
        addItem(event.s);
      }
      return true;
    }
    case EvDoDeleteItem:
      deleteItem(event.i);
      return true;
    case EvDoClear:
      clear();
      return true;
    case EvDoSelectItem:
      selectItemFrom(event);
      return true;
    default:
      return false;
  }
}

bool ListBox::handleClick(int viewRow) {
  // With the view scrolled to row 10, a click on view row 2 means item 12. An index past the last
  // item counts as not enabled and is reported as ignored.
  const int row = mPeer.scrollRow() + viewRow;
  if (isItemEnabled(row)) {
    mPeer.setCursorInView(viewRow, 0);
    commitSelection();
    return false;
  }
  sendKeyIgnored();
  return true;
}

void ListBox::selectItemFrom(const Event& event) {
  const int selected = selectedIndex();
  const std::string& text = event.s;
  // The sign of x gives the direction: negative goes back from the selection, 0 starts at the top,
  // positive goes on after the selection. The commit follows even when nothing was found.
  if (event.x < 0) {
    if (text.empty()) {
      selectBackward(selected - 1);
    } else {
      selectTextBackward(selected - 1, text);
    }
  } else {
    const int start = event.x == 0 ? 0 : selected + 1;
    if (text.empty()) {
      selectForward(start);
    } else {
      selectTextForward(start, text);
    }
  }
  commitSelection();
}

bool ListBox::handleKey(const Event& event) {
  if (!hasFocus()) return false;
  const int command = translateKey(event.i, event.mod);
  const int selected = selectedIndex();
  const int page = mPeer.getHeight();
  const bool control = (event.mod & kControl) != 0;
  switch (command) {
    case SDLK_F2:
      return false;
    case kUp:
      // With no enabled item above, the view scrolls instead, which brings disabled rows into
      // sight.
      if (!selectBackwardNoWrap(selected - 1)) mPeer.scrollRows(-1);
      announceSelection();
      return true;
    case kDown:
      if (!selectForwardNoWrap(selected + 1)) mPeer.scrollRows(1);
      announceSelection();
      return true;
    case kPageUp:
      // Jumps a page up and then searches downwards, so a disabled target falls back towards the
      // old selection: from 12 with a page of 5 it tries 7, then 8. Page down mirrors this.
      selectForward(std::max(selected - page, 0));
      announceSelection();
      return true;
    case kPageDown:
      selectBackward(std::min(selected + page, itemCount() - 1));
      announceSelection();
      return true;
    case kLineStart:
      if (!control) {
        sendKeyIgnored();
      } else if (itemCount() > 0) {
        selectForward(0);
        announceSelection();
      }
      return true;
    case kLineEnd:
      if (!control) {
        sendKeyIgnored();
      } else {
        selectBackward(lastRow());
        announceSelection();
      }
      return true;
    case kEnter:
      commitSelection();
      return true;
    default:
      // Searching from after the selection lets the same letter step through the matches, wrapping
      // at the end.
      if (!event.s.empty() && std::isalpha(static_cast<unsigned char>(event.s[0]))) {
        selectTextForward(selected + 1, event.s);
      } else {
        sendKeyIgnored();
      }
      return true;
  }
}

void ListBox::drawSelf() {
  mScrollBar->setFineStep(EmbeddedVScroll::rowStep(mPeer.rowCount()));
  const float alpha = getAlpha();
  ConsoleColors* colors = ConsoleColors::getInstance();
  // Outside the rows, as around the text boxes: on the list's edge the line
  // would run through the first row's capitals.
  gui::drawTextBorder(*this, colors->faded(colors->yellowIndex(), alpha));
  CompositeComponent::drawSelf();
  const int first = mPeer.scrollRow();
  Alphabet* text = Alphabet::getInstance();
  const int lineHeight = gui::truncateToInt(text->cellHeight(mFontSize));
  int cursorRow = 0;
  int cursorCol = 0;
  mPeer.getCursorInView(&cursorRow, &cursorCol);
  const float x = getPosition().point().x;
  int y = gui::truncateToInt(getPosition().point().z);
  std::vector<Color>& palette = colors->table();
  // Stops at the item count as well, so mItems is not read past its end when the view has more
  // rows than items.
  for (int v = 0; v < mPeer.getHeight() && first + v < itemCount(); ++v) {
    const ListBoxItem& item = mItems[static_cast<size_t>(first + v)];
    int index = v == cursorRow ? colors->whiteIndex() : colors->yellowIndex();
    if (!item.enabled) index = item.color;
    text->drawString(mPeer.getVisibleRowText(v), x, static_cast<float>(y), palette.at(static_cast<size_t>(index)),
                     alpha, mFontSize);
    y += lineHeight;
  }
}
