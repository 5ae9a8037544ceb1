/*
 * Pops one value and turns it into three floats for either result type. Both public reads go
 * through popTriple, which checks the class layout by name, type and position before it reads
 * items by fixed index.
 */
#include "vm/PointReader.h"

#include "util/ErrorLog.h"
#include "util/PlumtrexException.h"
#include "vm/StackOps.h"
#include "vm/VmClass.h"
#include "vm/VmData.h"

#include <cstdint>

namespace {

constexpr const char* kSource = "StackOpsX";

// The caller passes __LINE__, so the exception carries the line of the failed check, not of this
// helper.
[[noreturn]] void invalidType(int line, const char* condition) {
  ErrorLog::printTraceStack();
  throw VmInvalidType(kSource, line, condition);
}

[[noreturn]] void internalError(int line, const char* condition) {
  ErrorLog::printTraceStack();
  throw VmInternalError(kSource, line, condition);
}

// A missing field (index -1) has no type.
VmType fieldType(const VmClass& cls, int32_t index) { return index >= 0 ? cls.getFieldType(index) : VmType(VMUNKNOWN); }

}  // namespace

math::Point PointReader::popPoint(StackOps& ops) {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  popTriple(ops, x, y, z);
  return math::Point(x, y, z);
}

math::Vector PointReader::popVector(StackOps& ops) {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  popTriple(ops, x, y, z);
  return math::Vector(x, y, z);
}

void PointReader::popTriple(StackOps& ops, float& x, float& y, float& z) {
  const VmData pointData = ops.pop();
  if (!pointData.isObject()) invalidType(__LINE__, "pointData.isObject()");
  const VmClass* pointClass = pointData.getClass();
  if (pointClass == nullptr) {
    // Nothing of the object can be read without its class.
    ErrorLog::suspend(kSource, __LINE__, "pointClass");
    // Ends this path even if suspend returns, so pointClass is not null below.
    internalError(__LINE__, "pointClass");
  }
  const int32_t xIndex = pointClass->findField("x");
  const int32_t yIndex = pointClass->findField("y");
  const int32_t zIndex = pointClass->findField("z");
  // A missing field gives VMUNKNOWN here, so it raises VmInvalidType before the position checks
  // see its -1.
  if (fieldType(*pointClass, xIndex) != VMFLOAT) invalidType(__LINE__, "pointClass->getFieldType(xIndex) == VMFLOAT");
  if (fieldType(*pointClass, yIndex) != VMFLOAT) invalidType(__LINE__, "pointClass->getFieldType(yIndex) == VMFLOAT");
  if (fieldType(*pointClass, zIndex) != VMFLOAT) invalidType(__LINE__, "pointClass->getFieldType(zIndex) == VMFLOAT");
  // Types were settled first: a float x at index 1 passes those checks and raises VmInternalError
  // here.
  if (xIndex != 0) internalError(__LINE__, "xIndex == 0");
  if (yIndex != 1) internalError(__LINE__, "yIndex == 1");
  if (zIndex != 2) internalError(__LINE__, "zIndex == 2");
  // The declared fields may still be missing from a short object.
  if (pointData.getItemCount() < 3) internalError(__LINE__, "pointData.getItemCount() >= 3");
  // Nothing is assigned before this point, so a throw leaves the outputs as they were.
  x = static_cast<float>(pointData[0]);
  y = static_cast<float>(pointData[1]);
  z = static_cast<float>(pointData[2]);
}
