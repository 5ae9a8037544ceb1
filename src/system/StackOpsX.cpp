/*
 * Moves geometric values, visual properties and entity records between native types and script
 * objects on the machine's stack. Apart from points and vectors, which PointReader reads, an
 * object pop takes one value, checks its class by name and reads its fields by position; a wrong
 * class gives a default result. The pushes create the outer object first and keep it on top while
 * its fields are filled, with nested objects made above it and popped into place. Recorded depths
 * let a failed creation be cut back.
 */
#include "system/StackOpsX.h"

#include "util/ErrorLog.h"
#include "vm/PointReader.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"
#include "vm/VmType.h"

namespace {

// The classes of the values pushed, named once (a script's every call to a
// built-in that answers with one of them makes it).
const std::string kPointClass = "Point";
const std::string kVectorClass = "Vector";
const std::string kPositionClass = "Position";
const std::string kBoxClass = "Box";
const std::string kEntityDescriptionClass = "EntityDescription";

// Field index of an object, or null when the value is no object or the
// object is shorter.
const VmData* fieldOf(const VmData& object, int32_t index) {
  if (!object.isObject() || index < 0 || index >= object.getItemCount()) return nullptr;
  return &object[index];
}

float floatField(const VmData& object, int32_t index) {
  const VmData* field = fieldOf(object, index);
  return field != nullptr ? static_cast<float>(*field) : 0.0f;
}

int32_t intField(const VmData& object, int32_t index) {
  const VmData* field = fieldOf(object, index);
  return field != nullptr ? static_cast<int32_t>(*field) : 0;
}

// The first count coordinates of the object in field index, read by
// position whatever its class; what is missing reads as 0.
math::Point pointField(const VmData& object, int32_t index, int count) {
  math::Point point(0.0f, 0.0f, 0.0f);
  const VmData* nested = fieldOf(object, index);
  if (nested == nullptr) return point;
  float* coordinates[] = {&point.x, &point.y, &point.z};
  for (int i = 0; i < count; ++i) *coordinates[i] = floatField(*nested, i);
  return point;
}

}  // namespace

math::Point StackOpsX::popPoint() { return PointReader::popPoint(*mOps); }

math::Vector StackOpsX::popVector() { return PointReader::popVector(*mOps); }

// The value is off the stack whatever the outcome, so a rejected argument does not shift the ones
// below it. The kind serves the log text alone.
bool StackOpsX::popObjectOf(const char* operation, const char* className, const char* kind, VmData& out) {
  out = mOps->pop();
  const VmType type = out.getType();
  if (!type.isObject()) {
    type.getClassID();  // logs that the type is no class
    ErrorLog::printError("StackOpsX::%s(): VmData on mStack isn't even a class (type id is %d)!\n", operation,
                         static_cast<int>(type.getTypeID()));
    return false;
  }
  const std::string name = out.getClassName();
  if (name != className) {
    ErrorLog::printError("StackOpsX::%s(): Class on mStack ain't %s, it's a %s.\n", operation, kind, name.c_str());
    return false;
  }
  return true;
}

math::Position StackOpsX::popPosition() {
  VmData value;
  if (!popObjectOf("popPosition", "Position", "a position", value)) return math::Position();
  // Location, forward and up are fields 0, 1 and 2, the order in which pushPosition fills them.
  const math::Point location = pointField(value, 0, 3);
  const math::Point forward = pointField(value, 1, 3);
  const math::Point up = pointField(value, 2, 3);
  return math::Position(location, math::Vector(forward.x, forward.y, forward.z), math::Vector(up.x, up.y, up.z));
}

math::Cone2D StackOpsX::popCone2D() {
  VmData value;
  if (!popObjectOf("popCone2D", "Cone", "a cone", value)) return math::Cone2D();
  return math::Cone2D(floatField(value, 0), floatField(value, 1), floatField(value, 2), intField(value, 3));
}

math::Line2D StackOpsX::popBox2D() {
  VmData value;
  if (!popObjectOf("popBox2D", "Box", "a Box", value)) return math::Line2D();
  // Two coordinates are read for each corner, so z stays 0 whatever the script's points hold.
  return math::Line2D(pointField(value, 0, 2), pointField(value, 1, 2), 1);
}

math::Line2D StackOpsX::popLine() {
  VmData value;
  if (!popObjectOf("popLine", "Line", "a line", value)) return math::Line2D();
  return math::Line2D(pointField(value, 0, 3), pointField(value, 1, 3), intField(value, 2));
}

VisualProperties StackOpsX::popVisualProperties() {
  VisualProperties properties;
  VmData value;
  if (!popObjectOf("popVisualProperties", "VisualProperties", "a VisualProperties", value)) return properties;
  Color colors[2];
  for (int i = 0; i < 2; ++i) {
    // Opaque black is the fallback: getColor writes only after its class check, so a refused field
    // keeps it, and the remaining fields are still read.
    colors[i] = Color(0, 0, 0, 255);
    const VmData* field = fieldOf(value, i);
    if (field == nullptr || !getColor(colors[i], *field)) {
      ErrorLog::printError("StackOpsX::popVisualProperties(): Couldn't get color off stack.\n");
    }
  }
  properties.setStartColor(colors[0]);
  properties.setEndColor(colors[1]);
  properties.setMode(intField(value, 2));
  properties.setFadeTime(floatField(value, 3));
  return properties;
}

// A Color object with fewer than four fields still passes; its missing parts read as 0, so the
// alpha set by the caller does not survive.
bool StackOpsX::getColor(Color& color, const VmData& value) const {
  if (!value.isObject() || value.getClassName() != "Color") return false;
  color.setRedF(floatField(value, 0));
  color.setGreenF(floatField(value, 1));
  color.setBlueF(floatField(value, 2));
  color.setAlphaF(floatField(value, 3));
  return true;
}

// True means one new object on top with its fields written; on false, whatever newObject left
// above the earlier depth has been dropped.
bool StackOpsX::pushTriple(const std::string& className, float x, float y, float z) {
  const int32_t depth = mOps->depth();
  if (!mOps->newObject(className)) {
    if (mOps->depth() > depth) mOps->popTo(depth);
    return false;
  }
  VmData& object = *mOps->top();
  const float values[] = {x, y, z};
  for (int32_t i = 0; i < 3; ++i) {
    if (i < object.getItemCount()) object[i].setFloat(values[i]);
  }
  return true;
}

bool StackOpsX::pushPoint(float x, float y, float z) { return pushTriple(kPointClass, x, y, z); }

bool StackOpsX::pushVector(const math::Vector& vector) { return pushTriple(kVectorClass, vector.x, vector.y, vector.z); }

// Moves the new value into a field of the object beneath it. depthBefore is the depth with that
// outer object on top: if pushPosition starts at 5, the Position makes it 6, a new Point 7, and
// the pop returns to 6. After a failed push or at another depth, the extra is cut off, an error
// logged and the field overwritten with a default VmData.
void StackOpsX::storeTopInto(int32_t index, int32_t depthBefore, bool pushed, const char* operation) {
  VmData value;
  if (pushed && mOps->depth() == depthBefore + 1) {
    value = mOps->pop();
  } else {
    if (mOps->depth() > depthBefore) mOps->popTo(depthBefore);
    ErrorLog::printError("StackOpsX::%s(): Couldn't fill field %d.\n", operation, static_cast<int>(index));
  }
  VmData& object = *mOps->top();
  if (index < object.getItemCount()) object[index] = value;
}

// Saves an allocation when creating the outer object already made a suitable nested one. The tests
// all come before the first write, so false means the field is untouched and storeTriple can build
// a new object.
bool StackOpsX::fillTripleInPlace(int32_t index, const std::string& className, float x, float y, float z) {
  VmData& object = *mOps->top();
  if (index >= object.getItemCount()) return false;
  VmData& field = object[index];
  if (!field.isObject() || !field.holdsHeapReference() || field.getItemCount() != 3) return false;
  VirtualMachine* vm = field.findVM();
  // A count of 1 means the field holds the sole reference; writing to a shared object would change
  // it for its other holders too.
  if (vm == nullptr || vm->getHeap().getPool().countOf(field.getReference()) != 1) return false;
  const VmClass* cls = field.getClass();
  if (cls == nullptr || cls->getName() != className) return false;
  field[0].setFloat(x);
  field[1].setFloat(y);
  field[2].setFloat(z);
  return true;
}

void StackOpsX::storeTriple(int32_t index, int32_t depthBefore, const std::string& className, float x, float y,
                            float z, const char* operation) {
  if (fillTripleInPlace(index, className, x, y, z)) return;
  storeTopInto(index, depthBefore, pushTriple(className, x, y, z), operation);
}

// False only when the Position itself can't be created; a field that can't be filled is logged by
// storeTopInto and the result is still true.
bool StackOpsX::pushPosition(const math::Position& position) {
  const int32_t depth = mOps->depth();
  if (!mOps->newObject(kPositionClass)) {
    if (mOps->depth() > depth) mOps->popTo(depth);
    return false;
  }
  const math::Point& at = position.point();
  const math::Vector& forward = position.forward();
  const math::Vector& up = position.up();
  storeTriple(0, depth + 1, kPointClass, at.x, at.y, at.z, "pushPosition");
  storeTriple(1, depth + 1, kVectorClass, forward.x, forward.y, forward.z, "pushPosition");
  storeTriple(2, depth + 1, kVectorClass, up.x, up.y, up.z, "pushPosition");
  return true;
}

void StackOpsX::pushBox2D(const math::Line2D& box) {
  const int32_t depth = mOps->depth();
  if (!mOps->newObject(kBoxClass)) {
    if (mOps->depth() > depth) mOps->popTo(depth);
    ErrorLog::printError("StackOpsX::pushBox2D(): Couldn't allocate validated object.\n");
    return;
  }
  // pushPoint runs before storeTopInto is entered, so the depth passed must be the one with the
  // Box on top, not the point. Start and end go where popBox2D reads them.
  storeTopInto(0, depth + 1, pushPoint(box.getStart()), "pushBox2D");
  storeTopInto(1, depth + 1, pushPoint(box.getEnd()), "pushBox2D");
}

void StackOpsX::pushEntityDescription(const EntityDescription& description) {
  const int32_t depth = mOps->depth();
  if (!mOps->newObject(kEntityDescriptionClass)) {
    if (mOps->depth() > depth) mOps->popTo(depth);
    ErrorLog::printError("StackOpsX::pushEntityDescription(): initObject failed!\n");
    return;
  }
  const int32_t inner = depth + 1;
  mOps->pushInt(description.objectID);
  // The constant true leaves the decision to storeTopInto's depth check, which must find exactly
  // one new value.
  storeTopInto(0, inner, true, "pushEntityDescription");
  const math::Point& at = description.position;
  storeTriple(1, inner, kPointClass, at.x, at.y, at.z, "pushEntityDescription");
  const bool flags[] = {description.isVehicle, description.isSlowProjectile, description.isArena,
                        description.isSameTeam, description.exists};
  // The array order is the field order from 2 on: isVehicle (i = 0) goes to field 2, exists (i =
  // 4) to field 6.
  for (int32_t i = 0; i < 5; ++i) {
    mOps->pushBool(flags[i]);
    storeTopInto(2 + i, inner, true, "pushEntityDescription");
  }
}
