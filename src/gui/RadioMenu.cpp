/*
 * Adds each item through the base list, then uses the returned index to disable headings.
 */
#include "gui/RadioMenu.h"

RadioMenu::RadioMenu(float width, float height, int columns, int rows) : ListBox(width, height, columns, rows) {
  setDrawBorder(false);
}

int RadioMenu::addItem(const std::string& key, const std::string& text) {
  const int index = ListBox::addItem(key, text);
  // An empty text stays a choice.
  if (!text.empty() && text[0] != ' ') setItemEnabled(index, false);
  return index;
}
