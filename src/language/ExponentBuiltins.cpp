#include "language/ExponentBuiltins.h"

#include "language/BuiltInProc.h"

namespace {
constexpr int kFloatExpPosInt = 18;
constexpr int kFloatExpInt = 19;
constexpr int kFloatExpFloat = 20;
}  // namespace

// Static objects are not allocated through the compilation's arena, so the
// end of a compilation leaves them alone.
BuiltInProc* floatExpPosInt() {
  static BuiltInProc symbol("_floatExpPosInt", nullptr, "", kFloatExpPosInt);
  return &symbol;
}

BuiltInProc* floatExpInt() {
  static BuiltInProc symbol("_floatExpInt", nullptr, "", kFloatExpInt);
  return &symbol;
}

BuiltInProc* floatExpFloat() {
  static BuiltInProc symbol("_floatExpFloat", nullptr, "", kFloatExpFloat);
  return &symbol;
}
