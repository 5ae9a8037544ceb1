#ifndef QV_GUI_CONSOLECOLORS_H
#define QV_GUI_CONSOLECOLORS_H

// The palette of the GUI's per-character text colours. Entries 0 to 15 are
// the sixteen colours of Color's palette; the second half holds the
// highlighted versions (all white), which the text models' selection bit,
// set to 16 when the palette is built, points into. The single instance is
// made on first use and lives until the program ends.
#include "util/Color.h"

#include <vector>

class ConsoleColors {
public:
  static constexpr int kBaseColors = 16;

  static ConsoleColors* getInstance();

  ConsoleColors(const ConsoleColors&) = delete;
  ConsoleColors& operator=(const ConsoleColors&) = delete;

  std::vector<Color>& table();
  // The entry of an index with its alpha times the opacity (truncated);
  // an index outside the table gives white.
  Color faded(int index, float opacity);
  // The base palette's colour of an index with red, green and blue times
  // the factor (truncated); the alpha stays.
  static Color darkened(int index, float factor);
  // White, yellow for editable text, green for read-only text and new list
  // items.
  int whiteIndex() const { return 8; }
  int yellowIndex() const { return 15; }
  int greenIndex() const { return 13; }

private:
  ConsoleColors();
  ~ConsoleColors() = default;
};

#endif
