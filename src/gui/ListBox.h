#ifndef QV_GUI_LISTBOX_H
#define QV_GUI_LISTBOX_H

// A vertical list of one-line items, one of which is selected. Each item
// has a key (what the program works with) and a text (what the list
// shows); a disabled item is a heading that keeps its own colour and that
// the selection passes over. Item i is row i of the text model, and the
// model's cursor row is the selection. A vertical scroll bar shows at the
// right edge while the items outnumber the visible rows. Moving the
// selection by operation sends nothing; the player's moves announce it
// (SelectUI, MinorChange) or commit it (and then SelectUI, MajorChange).
#include "gui/ListBoxItem.h"
#include "gui/TextComponent.h"

#include <functional>
#include <string>
#include <vector>

class vcScrollBar;

class ListBox : public TextComponent {
public:
  ListBox(float width, float height, int columns, int rows);
  ~ListBox() override = default;

  void drawSelf() override;
  bool handleComponentEvent(const Event& event) override;

  virtual int addItem(const std::string& key, const std::string& text);
  virtual int addItem(const std::string& text) { return addItem(text, text); }
  virtual int itemCount() const { return static_cast<int>(mItems.size()); }
  virtual void deleteItem(int index);
  virtual void clear();
  virtual void setItemEnabled(int index, bool enabled);
  virtual bool isItemEnabled(int index) const;
  // Refused: the selected-row and ordinary-row colours (8 and 15), and any
  // index outside the palette's sixteen base colours.
  virtual void setItemColor(int index, signed char color);
  virtual bool selectItem(int index) { return selectForward(index); }
  virtual bool selectItemWithText(const std::string& text);
  virtual bool selectItemWithKey(const std::string& key);

  int selectedIndex() const;
  std::string itemText(int index);
  std::string itemKey(int index) const;
  std::string selectedText() { return itemText(selectedIndex()); }
  std::string selectedKey() const { return itemKey(selectedIndex()); }
  bool isValidIndex(int index) const { return index >= 0 && index < itemCount(); }
  signed char itemColor(int index) const;
  vcScrollBar* scrollBar() const { return mScrollBar; }

  // The cursor to the row, scrolling a heading up to a page above it
  // into view.
  void selectRow(int index);

  bool selectForward(int index);
  bool selectBackward(int index);
  bool selectForwardNoWrap(int index);
  bool selectBackwardNoWrap(int index);
  bool selectTextForward(int index, const std::string& text);
  bool selectTextBackward(int index, const std::string& text);
  bool selectNext() { return selectForward(selectedIndex() + 1); }
  bool selectPrevious() { return selectBackward(selectedIndex() - 1); }

  void announceSelection();
  void commitSelection();

private:
  using ItemTest = std::function<bool(int)>;

  bool searchForward(int start, int stop, const ItemTest& test);
  bool searchBackward(int start, int stop, const ItemTest& test);
  bool startsWith(int index, const std::string& text);
  void sendListEvent(int type);
  void sendKeyIgnored();
  bool handleKey(const Event& event);
  void selectItemFrom(const Event& event);
  bool handleClick(int viewRow);

  std::vector<ListBoxItem> mItems;
  vcScrollBar* mScrollBar;
};

#endif
