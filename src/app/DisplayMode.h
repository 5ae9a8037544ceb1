#ifndef QV_APP_DISPLAYMODE_H
#define QV_APP_DISPLAYMODE_H

#include <cstdint>

// A screen mode. A refresh of 0 means any, so it matches every refresh.
struct DisplayMode {
  int32_t width = 0;
  int32_t height = 0;
  int32_t depth = 0;
  int32_t refresh = 0;

  bool operator==(const DisplayMode& other) const {
    return width == other.width && height == other.height && depth == other.depth &&
           (refresh == other.refresh || refresh == 0 || other.refresh == 0);
  }
  bool operator!=(const DisplayMode& other) const { return !(*this == other); }
};

#endif
