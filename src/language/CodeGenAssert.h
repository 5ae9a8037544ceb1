#ifndef QV_LANGUAGE_CODEGENASSERT_H
#define QV_LANGUAGE_CODEGENASSERT_H

#include "util/ErrorLog.h"

#include <string>

// The consistency checks of code generation: reported through the
// assertion handler under the source name "codegen" with the trace stack,
// after which generation goes on.
#define QV_CODEGEN_ASSERT(cond)                                              \
  do {                                                                       \
    if (!(cond)) ErrorLog::suspend("codegen", __LINE__, std::string(#cond)); \
  } while (0)

// An assertion that has already failed, with its condition text.
inline void codeGenFailed(const std::string& condition) { ErrorLog::suspend("codegen", __LINE__, condition); }

// A type asked for an operation it cannot do: the condition reads
// NULL == "Illegal to " "add" " this type!" for the word "add".
inline void codeGenIllegal(const char* word) {
  codeGenFailed(std::string("NULL == \"Illegal to \" \"") + word + "\" \" this type!\"");
}

#endif
