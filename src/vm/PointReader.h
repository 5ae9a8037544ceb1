#ifndef QV_VM_POINTREADER_H
#define QV_VM_POINTREADER_H

#include "util/Point.h"
#include "util/Vector.h"

class StackOps;

// The strict read of an ICE point off a machine's operand stack: any object
// whose fields 0, 1 and 2 are the float fields x, y and z, so that a Point
// passes for a Vector and the other way round. Native calls that take a
// point or a vector as a result read it here; the script bindings' typed
// stack view reads its points through the same code.
//
// A value that is no object, or whose x, y and z are not float fields,
// raises VmInvalidType; fields at other positions, or an object without a
// loaded class, raise VmInternalError. The exceptions name "StackOpsX", the
// view the scripts know, and the trace stack is written first. The popped
// value is gone in every case.
class PointReader {
public:
  static math::Point popPoint(StackOps& ops);
  static math::Vector popVector(StackOps& ops);

private:
  static void popTriple(StackOps& ops, float& x, float& y, float& z);
};

#endif
