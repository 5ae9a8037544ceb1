#ifndef QV_GUI_DROPDOWNLIST_H
#define QV_GUI_DROPDOWNLIST_H

// The drop-down choice: a read-only field showing the chosen item, an
// arrow button at its right end and, while open, a list box below them.
// The items live in the list, the shown text in the field, and the open
// state in the composite's height, the list's visibility and the button's
// toggle. The list's change events reach the owner under the dropdown's
// own name.
#include "gui/Button.h"
#include "gui/PopupComposite.h"
#include "gui/EditField.h"
#include "gui/ListBox.h"
#include "util/RCPtr.h"

#include <string>

class DropdownList : public PopupComposite {
public:
  // Width by height is the open dropdown; btnWidth is the height of the
  // top row and btnHeight the button's width and the closed height.
  DropdownList(float width, float height, float btnWidth, float btnHeight, int columns, int rows);
  ~DropdownList() override;

  void drawSelf() override;
  // Takes the width; the height stays the dropdown's own, open or closed
  // (a layout's box is the open dropdown), so that the closed list neither
  // covers nor takes the clicks of what lies below its top row.
  void setSize(float width, float height) override;
  // Also a GotFocus from one of its parts: the list takes the focus for
  // every key it is handed.
  bool keepsFocusOnGotFocus(const std::string& sender) override;
  bool handleComponentEvent(const Event& event) override;
  bool acceptsFocus() const override { return true; }

  virtual int addItem(const std::string& key, const std::string& text);
  virtual int addItem(const std::string& text);
  virtual int itemCount() const;
  virtual void deleteItem(int index);
  virtual void clear();
  virtual void selectItem(int index);
  virtual bool selectItemWithText(const std::string& text);
  virtual bool selectItemWithKey(const std::string& key);

  RCPtr<ListBox> listBox() const { return mListBox; }
  RCPtr<EditField> editField() const { return mEditField; }
  Button* button() const { return mButton.get(); }
  int selectedIndex() const;
  std::string itemText(int index) const;
  std::string itemKey(int index) const;
  std::string selectedText() const;
  std::string selectedKey() const;
  int openHeight() const { return mOpenHeight; }
  int closedHeight() const { return mClosedHeight; }

  void openList();
  void closeList();

private:
  void openPopup() override { openList(); }
  void closePopup() override { closeList(); }
  void showList(bool open);
  void showSelectedText();

  RCPtr<ListBox> mListBox;
  RCPtr<EditField> mEditField;
  RCPtr<Button> mButton;
  int mOpenHeight;
  int mClosedHeight;
};

#endif
