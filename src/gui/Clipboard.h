#ifndef QV_GUI_CLIPBOARD_H
#define QV_GUI_CLIPBOARD_H

// The GUI's one way to the system clipboard: the edit fields put the text
// they copy or cut on it and take what they paste from it. The text lives
// in the platform layer (the X selection and cut buffer, or the layer's own
// copy where there is no window system); this object keeps the text read
// last. Texts end at their first NUL. Made on the first copy, cut or paste,
// which also lets the platform layer answer other programs' requests; it
// lives until the program ends.
#include <string>

class Clipboard {
public:
  static Clipboard& getInstance();

  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;

  void put(const std::string& text);
  // The system's text of the moment; a paste waits at most a second for
  // another program's answer.
  const std::string& get();

private:
  Clipboard() = default;
  ~Clipboard() = default;

  std::string mText;
};

#endif
