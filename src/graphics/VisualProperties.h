#ifndef QV_GRAPHICS_VISUALPROPERTIES_H
#define QV_GRAPHICS_VISUALPROPERTIES_H

#include "util/Color.h"

// The colour fade of a drawable primitive: it runs between two colours in
// a mode (1 to 4) over a period in seconds. The elapsed time and the two
// flags are the fade's running state.
struct VisualProperties {
  static constexpr int kDefaultPaletteColor = 8;  // white

  Color firstColor{kDefaultPaletteColor};
  Color secondColor{kDefaultPaletteColor};
  int mode = 1;
  float period = 0.0f;
  float elapsed = 0.0f;
  bool reversing = false;
  bool finished = false;
};

#endif
