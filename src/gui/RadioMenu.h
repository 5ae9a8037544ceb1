#ifndef QV_GUI_RADIOMENU_H
#define QV_GUI_RADIOMENU_H

// A list of exclusive choices under headings: an item whose text does not
// begin with a space is added as a disabled heading. It draws no border
// and never takes the keyboard focus, so the mouse and DoSelectItem drive
// it.
#include "gui/ListBox.h"

class RadioMenu : public ListBox {
public:
  RadioMenu(float width, float height, int columns, int rows);
  ~RadioMenu() override = default;

  bool acceptsFocus() const override { return false; }
  using ListBox::addItem;
  int addItem(const std::string& key, const std::string& text) override;
};

#endif
