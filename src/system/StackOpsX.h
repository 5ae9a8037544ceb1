#ifndef QV_SYSTEM_STACKOPSX_H
#define QV_SYSTEM_STACKOPSX_H

// The typed stack operations of the script system bindings, as far as the
// virtual machine's native calls use them: the scalar pops of StackOps and
// the strict reads of ICE Point and Vector objects. Header only until the
// bindings have a library of their own.

#include "util/ErrorLog.h"
#include "util/PlumtrexException.h"
#include "util/Point.h"
#include "util/Vector.h"
#include "vm/StackOps.h"
#include "vm/VmClass.h"
#include "vm/VmData.h"

#include <cstdint>
#include <string>

class StackOpsX {
public:
  explicit StackOpsX(StackOps& ops) : mOps(ops) {}

  int32_t popInt() { return mOps.popInt(); }
  float popFloat() { return mOps.popFloat(); }
  bool popBool() { return mOps.popBool(); }
  std::string popString() { return mOps.popString(); }
  void pushString(const std::string& text) { mOps.pushString(text); }

  // Any object whose fields 0, 1 and 2 are the float fields x, y and z: a
  // Point passes for a Vector and the other way round.
  math::Point popPoint() {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    popTriple(x, y, z);
    return math::Point(x, y, z);
  }
  math::Vector popVector() {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    popTriple(x, y, z);
    return math::Vector(x, y, z);
  }

private:
  [[noreturn]] static void invalidType(int line, const char* condition) {
    ErrorLog::printTraceStack();
    throw VmInvalidType("StackOpsX", line, condition);
  }
  [[noreturn]] static void internalError(int line, const char* condition) {
    ErrorLog::printTraceStack();
    throw VmInternalError("StackOpsX", line, condition);
  }

  // A missing field (index -1) has no type.
  static VmType fieldType(const VmClass& cls, int32_t index) {
    return index >= 0 ? cls.getFieldType(index) : VmType(VMUNKNOWN);
  }

  void popTriple(float& x, float& y, float& z) {
    const VmData pointData = mOps.pop();
    if (!pointData.isObject()) invalidType(__LINE__, "pointData.isObject()");
    const VmClass* pointClass = pointData.getClass();
    if (pointClass == nullptr) {
      ErrorLog::suspend(__FILE__, __LINE__, "pointClass");
      internalError(__LINE__, "pointClass");
    }
    const int32_t xIndex = pointClass->findField("x");
    const int32_t yIndex = pointClass->findField("y");
    const int32_t zIndex = pointClass->findField("z");
    if (fieldType(*pointClass, xIndex) != VMFLOAT) invalidType(__LINE__, "pointClass->getFieldType(xIndex) == VMFLOAT");
    if (fieldType(*pointClass, yIndex) != VMFLOAT) invalidType(__LINE__, "pointClass->getFieldType(yIndex) == VMFLOAT");
    if (fieldType(*pointClass, zIndex) != VMFLOAT) invalidType(__LINE__, "pointClass->getFieldType(zIndex) == VMFLOAT");
    if (xIndex != 0) internalError(__LINE__, "xIndex == 0");
    if (yIndex != 1) internalError(__LINE__, "yIndex == 1");
    if (zIndex != 2) internalError(__LINE__, "zIndex == 2");
    x = static_cast<float>(pointData[0]);
    y = static_cast<float>(pointData[1]);
    z = static_cast<float>(pointData[2]);
  }

  StackOps& mOps;
};

#endif
