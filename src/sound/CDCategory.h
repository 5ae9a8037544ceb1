#ifndef QV_SOUND_CDCATEGORY_H
#define QV_SOUND_CDCATEGORY_H

#include "sound/CDTrackEntry.h"

#include <string>
#include <vector>

// The weighted tracks of one scenario category.
struct CDCategory {
  std::vector<CDTrackEntry> entries;
  int totalWeight = 0;
  std::string name;
};

#endif
