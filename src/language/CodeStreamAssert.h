#ifndef QV_LANGUAGE_CODESTREAMASSERT_H
#define QV_LANGUAGE_CODESTREAMASSERT_H

#include "util/ErrorLog.h"

// The consistency checks of the code stream and its instructions: reported
// through the assertion handler under the source name "CodeStream", after
// which the caller goes on.
#define QV_CODESTREAM_ASSERT(cond) \
  do {                             \
    if (!(cond)) ErrorLog::suspend("CodeStream", __LINE__, std::string(#cond)); \
  } while (0)

// An assertion that has already failed, with its condition text.
inline void codeStreamFailed(const char* condition) { ErrorLog::suspend("CodeStream", __LINE__, condition); }

#endif
