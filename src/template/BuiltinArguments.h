#ifndef QV_TEMPLATE_BUILTINARGUMENTS_H
#define QV_TEMPLATE_BUILTINARGUMENTS_H

#include "template/ArgumentBinding.h"
#include "template/Object.h"
#include "template/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kint {

// The arguments of a built-in, bound to its parameter names. A missing
// parameter reads as nil: 0 as a number, empty as a text.
class BuiltinArguments {
public:
  explicit BuiltinArguments(const char* const* names) : mList(bindBuiltinArguments(names)) {}

  // The argument followed to its value.
  Object* value(const char* name) const { return dereference(termValue(mList.get(), name)); }
  // The argument as it was passed (a variable stays a variable).
  Object* raw(const char* name) const { return termValue(mList.get(), name); }
  bool has(const char* name) const { return value(name) != nullptr; }
  int32_t integer(const char* name) const { return toInteger(value(name)); }

private:
  Ref mList;
};

// The text of a value, held for a scope: integers are written in decimal.
class TextValue {
public:
  explicit TextValue(Object* value) : mData(toText(value, &mLength, mBuffer)) {}
  const char* data() const { return mData; }
  size_t size() const { return mLength; }
  std::string str() const { return std::string(mData, mLength); }

private:
  char mBuffer[kTextBufferSize];
  size_t mLength = 0;
  const char* mData;
};

}  // namespace kint

#endif
