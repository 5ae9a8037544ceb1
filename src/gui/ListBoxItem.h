#ifndef QV_GUI_LISTBOXITEM_H
#define QV_GUI_LISTBOXITEM_H

#include <string>

// One item of a list box: the key the program works with, whether it can
// be chosen (a disabled item is a heading) and the palette index a
// heading is drawn in. Its text lives in the list's text model.
struct ListBoxItem {
  std::string key;
  bool enabled = true;
  signed char color = 0;
};

#endif
