/*
 * Formats the message once, at construction, and defines the destructors of the exception family.
 * A null file or message is replaced by empty text.
 */
#include "util/PlumtrexException.h"

PlumtrexException::PlumtrexException(const char* file, int line, const char* message)
    : mMessage(std::string("File: ") + (file ? file : "") + " Line: " + std::to_string(line) + " '" +
               (message ? message : "") + "'") {}

PlumtrexException::~PlumtrexException() = default;

// The pointer belongs to the exception and must not be used after it is destroyed.
const char* PlumtrexException::getMessage() const { return mMessage.c_str(); }

ObjectIDException::~ObjectIDException() = default;
VmException::~VmException() = default;
VmInternalError::~VmInternalError() = default;
VmInvalidType::~VmInvalidType() = default;
VmDivideByZero::~VmDivideByZero() = default;
VmUnderflow::~VmUnderflow() = default;
