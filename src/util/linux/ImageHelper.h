#ifndef QV_UTIL_LINUX_IMAGEHELPER_H
#define QV_UTIL_LINUX_IMAGEHELPER_H

#include "util/Singleton.h"

#include <ostream>

// Carries the stack-trace printer for debugging from anywhere in the code.
class ImageHelper : public Singleton<ImageHelper> {
public:
  // Writes the current call stack, callers of this function first in line
  // order from the innermost, separated by " -> "; answers true.
  static bool printStackTrace(std::ostream& out);
};

#endif
