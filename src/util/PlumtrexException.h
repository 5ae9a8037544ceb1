#ifndef QV_UTIL_PLUMTREXEXCEPTION_H
#define QV_UTIL_PLUMTREXEXCEPTION_H

#include "util/ErrorLog.h"

#include <string>

// Base of the exceptions thrown where a computation cannot go on (inside the
// virtual machine, and by object-ID lookups). The message says where it was
// raised and why: "File: <file> Line: <line> '<message>'".
class PlumtrexException {
public:
  PlumtrexException(const char* file, int line, const char* message);
  PlumtrexException(const PlumtrexException&) = default;
  PlumtrexException& operator=(const PlumtrexException&) = default;
  virtual ~PlumtrexException();
  virtual const char* getMessage() const;

private:
  std::string mMessage;
};

#define QV_DECLARE_EXCEPTION(Name, Base)                                              \
  class Name : public Base {                                                          \
  public:                                                                             \
    Name(const char* file, int line, const char* message) : Base(file, line, message) {} \
    ~Name() override;                                                                 \
  }

QV_DECLARE_EXCEPTION(ObjectIDException, PlumtrexException);
QV_DECLARE_EXCEPTION(VmException, PlumtrexException);
QV_DECLARE_EXCEPTION(VmInternalError, VmException);
QV_DECLARE_EXCEPTION(VmInvalidType, VmException);
QV_DECLARE_EXCEPTION(VmDivideByZero, VmException);
QV_DECLARE_EXCEPTION(VmUnderflow, VmException);

// Logs the trace stack, then throws the exception built from the current
// place and the message.
#define QV_THROW(Type, message)         \
  do {                                  \
    ErrorLog::printTraceStack();        \
    throw Type(__FILE__, __LINE__, (message)); \
  } while (0)

#endif
