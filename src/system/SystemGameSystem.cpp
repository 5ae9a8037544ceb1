/*
 * Lets ICE programs create world objects, hang visual and collision primitives on them, test lines
 * against the world, read an arena's special places and change hit points. The usual path of a
 * built-in is to drop the receiver, pop the arguments in declared order, look the object up in the
 * pool, act on it and push the result. Arguments are popped before the lookup, so a failed lookup
 * leaves the stack as balanced as a successful one. The line tests and the collision getters share
 * the collision held by CollisionManager: a test that hits stores it and the getters read it
 * afterwards.
 */
#include "system/SystemGameSystem.h"

#include "system/EntityDescription.h"
#include "system/StackOpsX.h"
#include "system/SystemGeneral.h"
#include "system/WorldLookup.h"
#include "graphics/Cone2DPrimitive.h"
#include "graphics/Line2DPrimitive.h"
#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "util/Angles.h"
#include "util/ErrorLog.h"
#include "util/Matrix4.h"
#include "vm/VirtualMachine.h"
#include "world/Arena.h"
#include "world/CollisionData.h"
#include "world/CollisionManager.h"
#include "world/LineProbe.h"
#include "world/LineVisiblesCollider.h"
#include "world/MoverAndVisiblesCollisionTester.h"
#include "world/Moving.h"
#include "world/ObjectPool.h"
#include "world/ParentedVisible.h"
#include "world/SlowProjectile.h"
#include "world/Vehicle.h"
#include "world/Visible.h"
#include "world/World.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The special-point answers for a name the arena does not know.
constexpr float kMissingZ = -1.0f;
// Lies outside the range of about 0 to 360 degrees that headingOf gives, so a program can tell an
// unknown name from a real heading.
constexpr float kMissingHeading = -360.0f;
constexpr float kFullTurn = 6.2831855f;
constexpr float kRadToDeg = 57.295826f;
// An axis whose ground part is shorter than this counts as vertical, which also keeps headingOf
// from dividing by a length of zero.
constexpr float kMinGroundLength = 0.0001f;

// Drops the receiver so that the first argument lies on top. The returned view holds just a
// pointer to the machine's stack, so it may be copied freely, but a second call within one
// built-in would drop an argument.
StackOpsX enter(VirtualMachine& vm) {
  StackOpsX ops(vm.getStackOps());
  ops.discard();
  return ops;
}

// The object of the kind under the ID, or null with the line.
template <class T>
T* find(ObjectID id, const char* line) {
  T* object = findObject<T>(id);
  // The line goes through "%s" because it can contain text from a program, such as a model name,
  // whose percent signs must not be read as format directives.
  if (object == nullptr) ErrorLog::printError("%s", line);
  return object;
}
template <class T>
T* find(ObjectID id, const std::string& line) {
  return find<T>(id, line.c_str());
}

Visible* findVisible(ObjectID id, const char* line) { return find<Visible>(id, line); }
Visible* findVisible(ObjectID id, const std::string& line) { return find<Visible>(id, line.c_str()); }

// Lists the objects a line test of the entity passes over: its children and
// everything that is not solid.
class ChildCollector : public UnaryObjectFunctor<Visible> {
public:
  ChildCollector(ObjectID entity, std::vector<ObjectID>& ignored) : mEntity(entity), mIgnored(ignored) {}
  using UnaryObjectFunctor<Visible>::operator();
  void operator()(ObjectID id, Visible* object) override {
    // Either reason is enough, and an object that meets both is still entered once per visit.
    if (object->isChildOf(mEntity) || !object->isSolid()) mIgnored.push_back(id);
  }

private:
  ObjectID mEntity;
  // The caller's own vector, appended to in place, so it has to outlive the collector.
  std::vector<ObjectID>& mIgnored;
};

// Tests the line from start to end against the world, passing over the
// entity and what ChildCollector lists; a hit becomes the current collision.
bool lineTestFrom(ObjectID entity, const math::Point& start, const math::Point& end) {
  // The entity is entered by hand, so the line passes over it even when it is solid and is
  // nobody's child.
  std::vector<ObjectID> ignored{entity};
  ChildCollector children(entity, ignored);
  // The walk has to finish before the probe starts, since the probe takes the list as it stands at
  // that moment.
  ObjectPool::forEachVisible(children);
  CollisionData data;
  // A miss returns before anything is stored, so the collision of an earlier test stays current.
  // The getters describe this line only after a result of true.
  if (!probeLineAgainstVisibles(LineProbe(start, end), ignored, &data)) return false;
  CollisionManager::getInstance()->setCollisionData(data);
  return true;
}

// A new object of its own entered in the pool; its ID, or 0 when the pool
// is full (the object is destroyed then).
template <class T>
ObjectID registerNew(std::unique_ptr<T> object, bool alsoMoving) {
  // The pool is handed the raw pointer while the unique_ptr still owns the object. If the answer
  // is 0, the early return lets the unique_ptr destroy it.
  const ObjectID id = RegisterVisible(object.get());
  if (id == 0) return 0;
  // Ownership is given up only once the pool has accepted the object. Released earlier, it would
  // leak when the pool is full; not released at all, it would be destroyed while its ID is in use.
  T* registered = object.release();
  (void)registered;
  // The second registration works by ID, so it can only follow the first one, which hands the ID
  // out.
  if (alsoMoving) RegisterMoving(id);
  return id;
}

// An entity's primitive through a pushed (object, primitive, value) call:
// the object's ID, the primitive's ID and the value are popped, then the
// object is looked up; the answer is pushed by the caller.
std::string missingLine(const char* builtin) {
  return std::string("SystemGameSystem::") + builtin + "(): Object with id not found.\n";
}

// addVisCone / addVisLine / addColLine / addColBox: ID, shape, Position,
// then the add itself on the found object.
template <class Shape, class Add>
void addPrimitive(VirtualMachine& vm, Shape (StackOpsX::*popShape)(), const char* lineFormat, Add add) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  // The member pointer selects the pop, which lets one body serve cones, lines and boxes. The
  // shape lies directly under the ID and above the Position, so these three pops cannot change
  // places.
  const Shape shape = (ops.*popShape)();
  const math::Position local = ops.popPosition();
  int result = 0;
  // The log line is formatted before the lookup and so is built on success too. A result of 0
  // remains when no object is found; otherwise the program gets what the add returned.
  if (Visible* visible = findVisible(id, ErrorLog::formatString(lineFormat, id))) result = add(*visible, shape, local);
  ops.pushInt(result);
}

// addVisModel / addModel: ID, model name and an unused Position.
void addModelPrimitive(VirtualMachine& vm, const char* builtin, bool withCollisionBox) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const std::string model = ops.popString();
  // The value is not used but still has to leave the stack, or the result would be pushed on top
  // of a leftover argument.
  ops.popPosition();
  int result = 0;
  const std::string line = ErrorLog::formatString("SystemGameSystem::%s(%d, %s): Couldn't find Visible with id.\n",
                                                  builtin, id, model.c_str());
  if (Visible* visible = findVisible(id, line)) {
    result = withCollisionBox ? visible->addModel(model, nullptr, nullptr, nullptr)
                              : visible->addVisModel(model, nullptr, nullptr, nullptr);
  }
  ops.pushInt(result);
}

// A flag setter: ID, boolean, true when the object was found.
void setFlag(VirtualMachine& vm, const std::string& line, void (Visible::*set)(bool)) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  // Popped before the lookup, so an unknown ID does not leave the boolean lying under the result.
  const bool state = ops.popBool();
  bool result = false;
  if (Visible* visible = findVisible(id, line)) {
    (visible->*set)(state);
    result = true;
  }
  ops.pushBool(result);
}

// A loaded model as a new visible or moving object.
ObjectID loadBasic(const std::string& model, bool moving) {
  if (moving) {
    auto object = std::make_unique<Moving>();
    // The value returned by addModel does not decide what follows: the ID answers for the pool's
    // acceptance of the object, not for the model.
    object->addModel(model, nullptr, nullptr, nullptr);
    // The true adds the object to the moving registration as well, which the plain Visible below
    // does not get.
    return registerNew(std::move(object), true);
  }
  auto object = std::make_unique<Visible>();
  object->addModel(model, nullptr, nullptr, nullptr);
  return registerNew(std::move(object), false);
}

// The hit-point built-ins that take an ID and a float and push true.
void changeHitPoints(VirtualMachine& vm, const char* builtin, void (Visible::*change)(float)) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const float amount = ops.popFloat();
  bool result = false;
  if (Visible* visible = findVisible(id, ErrorLog::formatString("SystemGameSystem::%s(): Couldn't get visible.\n", builtin))) {
    (visible->*change)(amount);
    result = true;
  }
  ops.pushBool(result);
}

// Pops an ID and pushes the float that the chosen getter gives. An unknown ID is logged and pushes
// 0, which the program cannot tell from a real value of 0.
void pushHitPointValue(VirtualMachine& vm, const char* builtin, float (Visible::*get)() const) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  float value = 0.0f;
  if (Visible* visible = findVisible(id, ErrorLog::formatString("SystemGameSystem::%s(): Couldn't get visible.\n", builtin))) {
    value = (visible->*get)();
  }
  ops.pushFloat(value);
}

}  // namespace

// ---------------------------------------------------------------- entities

void SystemGameSystem::sys_createEntity(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  auto entity = std::make_unique<Visible>();
  // The entity starts non-solid, so line tests of other entities pass over it through
  // ChildCollector until sys_setEntitySolidityState turns solidity on.
  entity->setSolid(false);
  ops.pushInt(registerNew(std::move(entity), false));
}

void SystemGameSystem::sys_createMovingEntity(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  // Solidity stays as the constructor sets it here, unlike in sys_createEntity. A full pool gives
  // the program 0 instead of an ID.
  ops.pushInt(registerNew(std::make_unique<Moving>(), true));
}

void SystemGameSystem::sys_createParentedEntity(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID parentID = ops.popInt();
  // Both arguments are off the stack before the parent ID is judged, so the early return below
  // leaves nothing but its 0.
  const math::Position offset = ops.popPosition();
  if (parentID == 0) {
    // A parented entity without a parent would delete itself at once.
    ErrorLog::printError("SystemGameSystem::sys_createParentedEntity(): parentID 0 is no object, nothing created.\n");
    ops.pushInt(0);
    return;
  }
  ops.pushInt(registerNew(std::make_unique<ParentedVisible>(parentID, offset), false));
}

void SystemGameSystem::sys_setParentedEntityLocalOffset(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const math::Position offset = ops.popPosition();
  bool result = false;
  if (Visible* visible =
          findVisible(id, "SystemGameSystem::sys_setParentedEntityLocalOffset(): ObjectID isn't a visible object.\n")) {
    // The lookup finds any Visible, so the cast is what tells a parented one from the rest. The
    // two failures have log lines of their own, but the program sees false for both.
    if (auto* parented = dynamic_cast<ParentedVisible*>(visible)) {
      parented->setLocalOffset(offset);
      result = true;
    } else {
      ErrorLog::printError(
          "SystemGameSystem::sys_setParentedEntityLocalOffset(): ObjectID is a Visible, but not a ParentedVisible "
          "object.\n");
    }
  }
  ops.pushBool(result);
}

void SystemGameSystem::sys_reparentEntity(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const ObjectID parentID = ops.popInt();
  bool result = false;
  if (Visible* visible = findVisible(id, "SystemGameSystem::sys_reparentEntity(): ObjectID isn't a visible object.\n")) {
    auto* parented = dynamic_cast<ParentedVisible*>(visible);
    if (parented == nullptr) {
      ErrorLog::printError(
          "SystemGameSystem::sys_reparentEntity(): ObjectID is a Visible, but not a ParentedVisible object.\n");
    } else {
      // Null when the new parent is no Visible. That skips only the descendant check below; the ID
      // still goes to setParentID, whose answer becomes the result.
      auto* parent = dynamic_cast<Visible*>(ObjectPool::find(parentID));
      // Both ways of closing a loop are refused. If 7 is a child of 5, putting 5 under 7 would
      // make each an ancestor of the other, and putting 5 under 5 is caught by the plain
      // comparison.
      if (parentID == id || (parent != nullptr && parent->isChildOf(id))) {
        ErrorLog::printError("SystemGameSystem::sys_reparentEntity(): the new parent would make a cycle.\n");
      } else {
        result = parented->setParentID(parentID);
      }
    }
  }
  ops.pushBool(result);
}

void SystemGameSystem::sys_getTopParent(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  // Stays 0 when the ID is unknown. Since registerNew gives 0 only for failure, a program can read
  // it as no object.
  ObjectID top = 0;
  if (Visible* visible = findVisible(id, "SystemGameSystem::sys_getTopParent(): ObjectID isn't a visible object.\n")) {
    top = visible->getTopNode();
  }
  ops.pushInt(top);
}

void SystemGameSystem::sys_addVisModel(VirtualMachine& vm) { addModelPrimitive(vm, "sys_addVisModel", false); }

void SystemGameSystem::sys_addModel(VirtualMachine& vm) { addModelPrimitive(vm, "sys_addModel", true); }

void SystemGameSystem::sys_addVisCone(VirtualMachine& vm) {
  // The lambda passes the address of addPrimitive's own local Position, which lives until the add
  // has returned. The pop for the cone is chosen here, so shape type, pop and add have to agree.
  addPrimitive(vm, &StackOpsX::popCone2D, "SystemGameSystem::sys_addVisCone(%d): Couldn't find Visible with id.\n", [](Visible& visible, const math::Cone2D& cone, const math::Position& at) {
    return visible.addVisCone(cone, &at);
  });
}

void SystemGameSystem::sys_addVisLine(VirtualMachine& vm) {
  addPrimitive(vm, &StackOpsX::popLine, "SystemGameSystem::sys_addVisLine(%d): Couldn't find Visible with id.\n", [](Visible& visible, const math::Line2D& line, const math::Position& at) {
    return visible.addVisLine(line, &at);
  });
}

void SystemGameSystem::sys_addVisBox(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  ops.popInt();
  ops.popBox2D();
  ErrorLog::printError("SystemGameSystem::sys_addVisBox(): visual boxes are not implemented, nothing added.\n");
  ops.pushInt(0);
}

void SystemGameSystem::sys_setSubModelRotation(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const std::string subModel = ops.popString();
  const float degrees = ops.popFloat();
  // A strict pop: a value that is no proper vector raises the VM's exception here, before the
  // object is looked up or any rotation is changed.
  const math::Vector axis = ops.popVector();
  bool result = false;
  if (Visible* visible = findVisible(id, missingLine("sys_setSubModelRotation"))) {
    // Programs give degrees while the model is handed radians, so 180 arrives as about 3.14159.
    result = visible->setSubModelRotation(subModel, math::degToRad(degrees), axis);
  }
  ops.pushBool(result);
}

void SystemGameSystem::sys_clearSubModelRotation(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const std::string subModel = ops.popString();
  if (Visible* visible = findVisible(id, "SystemGameSystem::()sys_clearSubModelRotation: Object with id not found.\n")) {
    visible->clearSubModelRotation(subModel);
  }
  ops.pushBool(false);
}

void SystemGameSystem::sys_addColCone(VirtualMachine& vm) {
  addPrimitive(vm, &StackOpsX::popCone2D, "SystemGameSystem::sys_addColCone(): Couldn't find Visible with id.\n",
               [](Visible& visible, const math::Cone2D& cone, const math::Position& at) {
                 return visible.addColCone(cone, &at);
               });
}

void SystemGameSystem::sys_addColLine(VirtualMachine& vm) {
  addPrimitive(vm, &StackOpsX::popLine, "SystemGameSystem::sys_addColLine(): Couldn't find Visible with id.\n",
               [](Visible& visible, const math::Line2D& line, const math::Position& at) {
                 return visible.addColLine(line, &at);
               });
}

void SystemGameSystem::sys_addColBox(VirtualMachine& vm) {
  addPrimitive(vm, &StackOpsX::popBox2D, "SystemGameSystem::sys_addColBox(): Couldn't find Visible with id.\n",
               [](Visible& visible, const math::Line2D& box, const math::Position& at) {
                 return visible.addColBox(box, &at);
               });
}

// Loads the model just to measure it and reduces its local box to two corners; the model itself is
// gone when the method returns. On failure the caller's box keeps what it held.
bool SystemGameSystem::modelBox(const std::string& modelFile, math::Line2D& box) {
  graphics::Structure model;
  // Returns before box is written. sys_getBoxFromModel relies on this to push its zero-sized box
  // when the load fails.
  if (!Parser::load(modelFile, model, 0)) return false;
  math::Point first;
  math::Point last;
  model.getLocalBox().getCorner(math::Box::kNegateAxis2, first);
  // This corner differs from the first in the flags of axes 0 and 1 and shares that of axis 2, so
  // the two are diagonal opposites on one face and span its whole area.
  model.getLocalBox().getCorner(math::Box::kNegateAxis0 | math::Box::kNegateAxis1 | math::Box::kNegateAxis2, last);
  box = math::Line2D(first, last, 1);
  return true;
}

void SystemGameSystem::sys_addColModel(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const std::string model = ops.popString();
  const math::Position local = ops.popPosition();
  int result = 0;
  if (Visible* visible = findVisible(
          id, ErrorLog::formatString("SystemGameSystem::sys_addColModel(%d, %s): Couldn't find Visible with id.\n", id,
                                     model.c_str()))) {
    math::Line2D box;
    // The model is loaded only after the object was found, so an unknown ID costs no file access.
    // What is added for collisions is the box around the model, not its shape.
    if (modelBox(model, box)) {
      result = visible->addColBox(box, &local);
    } else {
      ErrorLog::printError("SystemGameSystem::sys_addColModel(): Couldn't load model with name %s.\n", model.c_str());
    }
  }
  ops.pushInt(result);
}

void SystemGameSystem::sys_getBoxFromModel(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const std::string model = ops.popString();
  // The answer for a model that cannot be loaded: both corners at the origin, so the program still
  // receives a valid Box object.
  math::Line2D box(math::Point(0.0f, 0.0f, 0.0f), math::Point(0.0f, 0.0f, 0.0f), 1);
  if (!modelBox(model, box)) {
    ErrorLog::printError("SystemGameSystem::sys_getBoxFromModel(): Couldn't load model with name %s.\n", model.c_str());
  }
  ops.pushBox2D(box);
}

void SystemGameSystem::sys_loadBasicVisible(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  ops.pushInt(loadBasic(ops.popString(), false));
}

void SystemGameSystem::sys_loadBasicMoving(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  ops.pushInt(loadBasic(ops.popString(), true));
}

void SystemGameSystem::sys_setEntityActiveState(VirtualMachine& vm) {
  setFlag(vm, "SystemGameSystem::sys_seEntityActiveState(): Object with id not found.\n", &Visible::setActive);
}

void SystemGameSystem::sys_setEntitySolidityState(VirtualMachine& vm) {
  setFlag(vm, missingLine("sys_setEntitySolidityState"), &Visible::setSolid);
}

void SystemGameSystem::sys_setEntityNonCollidable(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const bool state = ops.popBool();
  // This one is a sub and pushes nothing. A result pushed here would stay on the stack of a caller
  // that does not expect one.
  if (Visible* visible = findVisible(id, missingLine("sys_setEntityNonCollidable"))) visible->setNonCollidable(state);
}

void SystemGameSystem::sys_setPrimitiveActiveState(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const int primitiveID = ops.popInt();
  const bool state = ops.popBool();
  bool result = false;
  if (Visible* visible = findVisible(id, missingLine("sys_setPrimitiveActiveState"))) {
    result = visible->setPrimitiveActiveState(primitiveID, state);
  }
  ops.pushBool(result);
}

void SystemGameSystem::sys_setPrimitiveLocalPosition(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const int primitiveID = ops.popInt();
  const math::Position local = ops.popPosition();
  bool result = false;
  if (Visible* visible = findVisible(id, missingLine("sys_setPrimitiveLocalPosition"))) {
    // A primitive ID the object does not have leaves the result false without a log line from
    // here; only a missing object is reported.
    if (VisiblePrimitive* primitive = visible->getPrimitiveList().find(primitiveID)) {
      primitive->setPosition(local);
      result = true;
    }
  }
  ops.pushBool(result);
}

void SystemGameSystem::sys_setVisualProperties(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const int primitiveID = ops.popInt();
  // A lenient pop: for a value of another class it logs and gives default properties, which are
  // then set on the primitive like any others, with a result of true.
  const VisualProperties properties = ops.popVisualProperties();
  bool result = false;
  if (Visible* visible = findVisible(id, missingLine("sys_setVisualProperties"))) {
    if (VisiblePrimitive* primitive = visible->getPrimitiveList().find(primitiveID)) {
      primitive->setVisualProperties(properties);
      result = true;
    }
  }
  ops.pushBool(result);
}

namespace {

// setConeData / setLineData: the new shape goes to the visual primitive of
// the ID when it is of the shape's kind.
template <class PrimitiveT, class Shape>
void setShapeData(StackOpsX& ops, const char* builtin, const char* kindLine, Shape (StackOpsX::*pop)(),
                  void (PrimitiveT::*set)(const Shape&)) {
  // The receiver has to be gone already, because the calling built-in runs enter and hands its
  // view in. Entering again here would discard the ID.
  const ObjectID id = ops.popInt();
  const int primitiveID = ops.popInt();
  const Shape shape = (ops.*pop)();
  bool result = false;
  if (Visible* visible =
          findVisible(id, std::string("SystemGameSystem::") + builtin + ": Object with id not found.\n")) {
    if (VisiblePrimitive* primitive = visible->getPrimitiveList().find(primitiveID)) {
      // The setter belongs to one primitive class, so the cast has to succeed before it may be
      // called. A line's ID given to sys_setConeData ends in the log line, and the primitive keeps
      // its data.
      if (auto* typed = dynamic_cast<PrimitiveT*>(primitive)) {
        (typed->*set)(shape);
        result = true;
      } else {
        ErrorLog::printError("%s", kindLine);
      }
    }
  }
  ops.pushBool(result);
}

}  // namespace

void SystemGameSystem::sys_setConeData(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  // The kind line, the pop and the setter all have to name the same shape. The template arguments
  // tie the pop's result to the setter's parameter, so a mismatch of those two does not compile.
  setShapeData<Cone2DPrimitive, math::Cone2D>(ops, "sys_setConeData",
                                              "SystemGameSystem::sys_setConeData: Object exists but isn't a cone.\n",
                                              &StackOpsX::popCone2D, &Cone2DPrimitive::setConeData);
}

void SystemGameSystem::sys_setLineData(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  setShapeData<Line2DPrimitive, math::Line2D>(ops, "sys_setLineData",
                                              "SystemGameSystem::sys_setLineData: Object exists but isn't a Line.\n",
                                              &StackOpsX::popLine, &Line2DPrimitive::setLineData);
}

void SystemGameSystem::sys_deletePrimitive(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const int primitiveID = ops.popInt();
  bool result = false;
  if (Visible* visible = findVisible(id, "SystemGameSystem::sys_deletePrimitive: Object with id not found.\n")) {
    result = visible->getPrimitiveList().remove(primitiveID);
  }
  ops.pushBool(result);
}

void SystemGameSystem::sys_cloneTempVisible(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const float lifetime = ops.popFloat();
  bool result = false;
  if (Visible* visible = findVisible(id, missingLine("sys_cloneTempVisible"))) {
    std::unique_ptr<Visible> copy(visible->clone());
    // Clears whatever ID the copy carries before the pool gives it one of its own, so that it is
    // not taken for the original.
    copy->setID(0);
    copy->setLifetime(lifetime);
    // Has to be asked before the move below, which leaves copy empty. It makes the clone of a
    // moving object join the moving registration too.
    const bool moving = dynamic_cast<Moving*>(copy.get()) != nullptr;
    // Only success is reported, not the new ID, so the program cannot address the copy through
    // this result. When the pool is full, registerNew destroys it.
    result = registerNew(std::move(copy), moving) != 0;
  }
  ops.pushBool(result);
}

// ------------------------------------------------------- collision queries

void SystemGameSystem::sys_setObjectWeight(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const float weight = ops.popFloat();
  int result = 0;
  // The conditions below run from left to right: NaN and infinities are stopped before setWeight
  // sees them, and the total weight is read only after setWeight has accepted the new value.
  if (Moving* moving =
          find<Moving>(id, ErrorLog::formatString("SystemGameSystem::sys_setObjectWeight(): ObjectID %d not a valid object.\n", id))) {
    // A weight the kinematics refuse leaves the old one, and the script
    // hears that nothing was set.
    if (std::isfinite(weight) && moving->setWeight(weight) && moving->getTotalWeight() > 0.0f) {
      result = 1;
    } else {
      ErrorLog::printError("SystemGameSystem::sys_setObjectWeight(): weight %f refused for object %d.\n",
                           static_cast<double>(weight), id);
    }
  }
  ops.pushInt(result);
}

void SystemGameSystem::sys_getObjectWeight(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  float weight = 0.0f;
  if (Moving* moving =
          find<Moving>(id, ErrorLog::formatString("SystemGameSystem::get_ObjectWeight(): ObjectID %d not a valid object.\n", id))) {
    // This is the total weight, the same figure that sys_setObjectWeight requires to be above 0
    // before it reports success.
    weight = moving->getTotalWeight();
  }
  ops.pushFloat(weight);
}

// Like the four getters after it, this reads whichever collision was stored last and takes no
// argument. A program that needs the values has to fetch them before a later test that hits
// replaces them.
void SystemGameSystem::sys_getCollisionObjectA(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  ops.pushInt(CollisionManager::getInstance()->getCollisionData().getObjectA());
}

void SystemGameSystem::sys_getCollisionObjectB(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  ops.pushInt(CollisionManager::getInstance()->getCollisionData().getObjectB());
}

void SystemGameSystem::sys_getCollisionPoint(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  ops.pushPoint(CollisionManager::getInstance()->getCollisionData().getPoint());
}

void SystemGameSystem::sys_getCollisionNormal(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  ops.pushVector(CollisionManager::getInstance()->getCollisionData().getNormal());
}

void SystemGameSystem::sys_getCollisionT(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  ops.pushFloat(CollisionManager::getInstance()->getCollisionData().getT());
}

void SystemGameSystem::sys_lineCollisionTest(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  // Not const, because the transform below overwrites it in place with the world position.
  math::Position offset = ops.popPosition();
  const math::Line2D line = ops.popLine();
  Visible* entity = findVisible(id, "SystemGameSystem::sys_lineCollisionTest(): Couldn't get entity id.\n");
  if (entity == nullptr) {
    ops.pushBool(false);
    return;
  }
  // The line is given in a frame placed at the offset in the entity's frame.
  math::Matrix4(entity->getPosition()).transformPosition(offset);
  // Must be built after the offset was moved into the world. With an unturned entity at (10,0,0)
  // and an unturned offset of (2,0,0), a line from (0,0,0) to (5,0,0) is tested from (12,0,0) to
  // (17,0,0).
  const math::Matrix4 frame(offset);
  math::Point start = line.getStart();
  math::Point end = line.getEnd();
  frame.transformPoint(start);
  frame.transformPoint(end);
  ops.pushBool(lineTestFrom(id, start, end));
}

void SystemGameSystem::sys_worldLineCollisionTest(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const math::Line2D line = ops.popLine();
  // The line is already in world coordinates, so the entity's position plays no part. The lookup
  // only refuses an unknown ID, and the entity then serves as the object to pass over.
  if (findVisible(id, ErrorLog::formatString(
                          "SystemGameSystem::sys_worldLineCollisionTest(): entity %d not found.\n", id)) == nullptr) {
    ops.pushBool(false);
    return;
  }
  ops.pushBool(lineTestFrom(id, line.getStart(), line.getEnd()));
}

void SystemGameSystem::sys_getEntityDescriptor(VirtualMachine& vm) {
  // Taken while the stack is still untouched, before enter drops the receiver. It is needed
  // further down to compare teams.
  const ObjectID caller = SystemGeneral::callerID(vm);
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  EntityDescription description;
  // The ID and a zero position are filled in before the lookup, so an unknown ID still gives the
  // program a complete description, one whose exists flag was never raised here.
  description.objectID = id;
  description.position = math::Point(0.0f, 0.0f, 0.0f);
  if (Visible* visible = findVisible(id, "SystemGameSystem::sys_getEntityDescriptor(): Object with id not found.\n")) {
    description.exists = true;
    description.position = visible->getPosition().point();
    description.isVehicle = kindOf<Vehicle>(visible) != nullptr;
    description.isSlowProjectile = kindOf<SlowProjectile>(visible) != nullptr;
    description.isArena = kindOf<Arena>(visible) != nullptr;
    if (const Arena* arena = World::getInstance()->getArena()) {
      const int team = arena->getTeam(id);
      // Team 0 never counts as shared: two objects that both report 0 are not on the same side,
      // although the numbers match, while 2 and 2 are. Without an arena the flag keeps its
      // default.
      description.isSameTeam = team != 0 && team == arena->getTeam(caller);
    }
  }
  ops.pushEntityDescription(description);
}

void SystemGameSystem::sys_placeObjectIfNotColliding(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  const math::Position position = ops.popPosition();
  bool result = false;
  if (Moving* moving = find<Moving>(
          id, ErrorLog::formatString(
                  "SystemGameSystem::sys_placeObjectIfNotColliding(%d): Couldn't find moving object.\n", id))) {
    moving->setPosition(position);
    // Primitives and collision area have to follow the new position before the tester runs, or the
    // object would be tested where it stood before.
    moving->updatePrimitives();
    moving->updateCollisionArea();
    MoverAndVisiblesCollisionTester tester(id, moving);
    ObjectPool::forEachVisible(tester);
    // The tester gathers its findings while the pool walks over the visible objects, so the
    // question makes sense only after that walk.
    result = !tester.hasHit();
  }
  ops.pushBool(result);
}

// Gives the angle of the axis on the ground in degrees, counted from +X through +Y; its z is
// ignored. An axis with almost no ground part gives 0 when y is not negative.
float SystemGameSystem::headingOf(const math::Vector& axis) {
  const float length = static_cast<float>(std::sqrt(axis.x * axis.x + axis.y * axis.y));
  float angle = 0.0f;
  if (length >= kMinGroundLength) {
    const float c = axis.x / length;
    // This is the arc cosine of c written with atan2. The sine from the square root is not
    // negative, so the angle lies between 0 and half a turn, and the side on which y lies is lost
    // until the next step.
    angle = static_cast<float>(std::atan2(std::sqrt(1.0 - static_cast<double>(c) * c), static_cast<double>(c)));
  }
  // Mirrors the angle for the negative y side: the axis (0,-1,0) has c = 0 and a quarter turn,
  // which becomes three quarters, so 270 degrees.
  if (!(axis.y >= 0.0f)) angle = kFullTurn - angle;
  return angle * kRadToDeg;
}

bool SystemGameSystem::findSpecial(const std::string& name, math::Box& box) {
  const Arena* arena = World::getInstance()->getArena();
  // A world without an arena answers like an arena that lacks the name. Callers read the box only
  // after true.
  return arena != nullptr && arena->findSpecial(name, box);
}

void SystemGameSystem::sys_getPointFromSpecial(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  math::Box box;
  // The name is popped inside the condition, so it leaves the stack exactly once whichever branch
  // pushes the answer.
  if (findSpecial(ops.popString(), box)) {
    ops.pushPoint(box.center);
  } else {
    ops.pushPoint(0.0f, 0.0f, kMissingZ);
  }
}

void SystemGameSystem::sys_getPositionFromSpecial(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  math::Box box;
  math::Position position;
  if (findSpecial(ops.popString(), box)) {
    // The box's axis 0 becomes the direction the position faces and axis 2 its up direction, so a
    // program can place an object aligned with the special.
    position = math::Position(box.center, box.axis[0], box.axis[2]);
  } else {
    position = math::Position(math::Point(0.0f, 0.0f, kMissingZ), math::Vector::FORWARD, math::Vector::UP);
  }
  ops.pushPosition(position);
}

void SystemGameSystem::sys_getDimensionsFromSpecial(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  math::Box box;
  if (findSpecial(ops.popString(), box)) {
    // These are half extents measured from the centre: a special 10 units long on axis 0 gives 5
    // for x.
    ops.pushPoint(box.halfExtent[0], box.halfExtent[1], box.halfExtent[2]);
  } else {
    ops.pushPoint(0.0f, 0.0f, kMissingZ);
  }
}

void SystemGameSystem::sys_getOrientationFromSpecial(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  math::Box box;
  // The condition is complete before either branch is evaluated, so headingOf sees the axis that
  // findSpecial has just filled in.
  ops.pushFloat(findSpecial(ops.popString(), box) ? headingOf(box.axis[0]) : kMissingHeading);
}

void SystemGameSystem::sys_getHitPoints(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  float value = 0.0f;
  if (Visible* visible = findObject<Visible>(id)) {
    value = visible->getHitPoints();
  } else {
    // Logged only while the 'w' level is enabled, unlike the other hit-point built-ins, which
    // report an unknown ID each time. The program gets 0 in either case.
    if (ErrorLog::isEnabled('w')) ErrorLog::printString("SystemGameSystem::sys_getHitPoints(): Couldn't get visible.\n");
  }
  ops.pushFloat(value);
}

void SystemGameSystem::sys_setHitPoints(VirtualMachine& vm) {
  changeHitPoints(vm, "sys_setHitPoints", &Visible::setCurrentHitPoints);
}

void SystemGameSystem::sys_changeHitPointsBy(VirtualMachine& vm) {
  // The amount reaches applyDamage with the sign the program gave it.
  changeHitPoints(vm, "sys_changeHitPointsBy", &Visible::applyDamage);
}

void SystemGameSystem::sys_getLastDamageAmount(VirtualMachine& vm) {
  pushHitPointValue(vm, "sys_getLastDamageAmount", &Visible::getLastDamageAmount);
}

void SystemGameSystem::sys_applyDamageWithVisuals(VirtualMachine& vm) {
  StackOpsX ops = enter(vm);
  const ObjectID id = ops.popInt();
  // A strict pop, so a wrong value raises the VM's exception before any damage is done.
  const math::Point point = ops.popPoint();
  const float damage = ops.popFloat();
  bool result = false;
  if (Visible* visible = findVisible(id, "SystemGameSystem::sys_applyDamageWithVisuals(): Couldn't get visible.\n")) {
    // The order differs from the stack's: the program passes the point before the damage, while
    // this call takes the damage first.
    visible->applyDamageWithVisuals(damage, point, "Damage");
    result = true;
  }
  ops.pushBool(result);
}
