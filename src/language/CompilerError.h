#ifndef QV_LANGUAGE_COMPILERERROR_H
#define QV_LANGUAGE_COMPILERERROR_H

#include "util/XMsg.h"

#include <string>

// Ends a compilation from inside the parse: the error limit was reached or
// an error that allows no going on was found. It carries the message that
// was reported last.
class CompilerError {
public:
  explicit CompilerError(const XMsg& message) : mMessage(message) {}

  const XMsg& getMessage() const { return mMessage; }
  std::string str() const { return mMessage.str(); }

private:
  XMsg mMessage;
};

#endif
