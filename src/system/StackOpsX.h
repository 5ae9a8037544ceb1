#ifndef QV_SYSTEM_STACKOPSX_H
#define QV_SYSTEM_STACKOPSX_H

#include "graphics/VisualProperties.h"
#include "system/EntityDescription.h"
#include "util/Color.h"
#include "util/Cone2D.h"
#include "util/Line2D.h"
#include "util/Point.h"
#include "util/Position.h"
#include "util/Vector.h"
#include "vm/StackOps.h"
#include "vm/VmData.h"

#include <cstdint>
#include <string>

// The typed view of a machine's operand stack through which built-ins and
// other native code exchange values with ICE programs. Scalars pass
// straight to StackOps; the ICE value classes (Point, Vector, Position,
// Cone, Box, Line, Color, VisualProperties, EntityDescription) are turned
// into engine values when popped and built as fresh objects when pushed.
//
// Points and vectors are read strictly (a wrong value raises the VM's
// exceptions); the other structured pops are lenient: a value that is no
// object, or an object of another class, is logged and gives the engine
// type's default. Fields are read by position; a field that an object lacks
// reads as 0, so nothing outside an object is ever read.
//
// The view keeps nothing but the StackOps it was made from.
class StackOpsX {
public:
  explicit StackOpsX(StackOps& ops) : mOps(&ops) {}

  int32_t popInt() { return mOps->popInt(); }
  bool popBool() { return mOps->popBool(); }
  float popFloat() { return mOps->popFloat(); }
  std::string popString() { return mOps->popString(); }
  void discard() { mOps->discard(); }
  VmData pop() { return mOps->pop(); }
  void pushInt(int32_t value) { mOps->pushInt(value); }
  void pushFloat(float value) { mOps->pushFloat(value); }
  void pushBool(bool value) { mOps->pushBool(value); }
  void pushString(const std::string& text) { mOps->pushString(text); }
  void push(const VmData& value) { mOps->push(value); }

  math::Point popPoint();
  math::Vector popVector();
  math::Position popPosition();
  math::Cone2D popCone2D();
  // A Box: its two corners with z 0, and the integer 1.
  math::Line2D popBox2D();
  math::Line2D popLine();
  VisualProperties popVisualProperties();
  // Reads a Color object that is not on the stack; false (and the colour
  // as it was) for any other value.
  bool getColor(Color& color, const VmData& value) const;

  // Each leaves one new object on the stack when it succeeds. A nested
  // object that cannot be made leaves its field null (and is logged).
  bool pushPoint(float x, float y, float z);
  bool pushPoint(const math::Point& point) { return pushPoint(point.x, point.y, point.z); }
  bool pushVector(const math::Vector& vector);
  bool pushPosition(const math::Position& position);
  void pushBox2D(const math::Line2D& box);
  void pushEntityDescription(const EntityDescription& description);

private:
  // Pops the top value into out; true when it is an object of the class.
  // Otherwise logs the operation's lines (kind names the class in them).
  bool popObjectOf(const char* operation, const char* className, const char* kind, VmData& out);
  // A new object of the class on the stack, with three float fields set.
  bool pushTriple(const std::string& className, float x, float y, float z);
  // Field index of the object on top made a new object of the class with
  // the three floats. When the object's own init left an object of that
  // class and size there that nothing else holds, its floats are set in
  // place instead (the same values, two objects fewer to make and free).
  void storeTriple(int32_t index, int32_t depthBefore, const std::string& className, float x, float y, float z,
                   const char* operation);
  bool fillTripleInPlace(int32_t index, const std::string& className, float x, float y, float z);
  // Fills field index of the object on top with the value the push left on
  // top of it; a push that left nothing leaves the field null.
  void storeTopInto(int32_t index, int32_t depthBefore, bool pushed, const char* operation);

  StackOps* mOps;
};

#endif
