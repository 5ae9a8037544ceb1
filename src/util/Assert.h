#ifndef QV_UTIL_ASSERT_H
#define QV_UTIL_ASSERT_H

#include "util/ErrorLog.h"

// Reports a false condition through the assertion handler and goes on with
// the next statement; the installed suspend function decides what follows.
#define QV_ASSERT(cond)                                                   \
  do {                                                                    \
    if (!(cond)) ErrorLog::suspend(__FILE__, __LINE__, std::string(#cond)); \
  } while (0)

#endif
