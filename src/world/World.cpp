/*
 * Keeps the one world and runs its frame stages over the objects of the pool. Each stage wraps its
 * work on a single object in a small functor and hands that to an ObjectPool walk over the
 * thinking, moving or visible objects, so stages pass results on through the objects themselves
 * rather than through arguments. Time comes from the engine's clock, and the stages that advance
 * the simulation check it for a pause. The arena is held as a plain pointer plus ID, and a
 * deletion hook clears both when the pool deletes it.
 */
#include "world/World.h"

#include "graphics/AlphaGeometry.h"
#include "graphics/EngineClock.h"
#include "graphics/Footprint.h"
#include "graphics/GLCalls.h"
#include "graphics/GLState.h"
#include "graphics/HeldDraws.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/StructureBank.h"
#include "graphics/WorldLink.h"
#include "util/ErrorLog.h"
#include "util/GLUTFileOutputter.h"
#include "util/SlowableClock.h"
#include "world/Arena.h"
#include "world/CollisionManager.h"
#include "world/MachineOwner.h"
#include "world/Moving.h"
#include "world/MovingVisibleCollider.h"
#include "util/PlumtrexException.h"
#include "world/ObjectPool.h"
#include "world/ParentedVisible.h"
#include "world/PhysicsData.h"
#include "world/Thinking.h"
#include "world/TimerHandlerList.h"
#include "world/UnaryObjectFunctor.h"
#include "world/Visible.h"
#include "world/VisibleArenaCollider.h"
#include "world/WorldHost.h"

#include <GL/gl.h>

#include <memory>
#include <string>

namespace {
// Null until the first getInstance and again after Free; findInstance and forgetDeletedArena read
// it without making a world.
World* sWorld = nullptr;
// Belongs to the process rather than to a world, so the setting outlives Free.
bool sAlphaDrawingEnabled = true;

const math::Vector kFootprintColour(1.0f, 0.3f, 0.0f);
constexpr float kFootprintValue = 1.0f;

// The engine's own clock, not a copy: pausing the world pauses everything that reads it.
SlowableClock& simClock() { return graphics::engineClock(); }

// Without an installed host the answer is false, so DrawObjects does its visibility pass.
bool viewerMode() {
  WorldHost* host = WorldHost::installed();
  return host != nullptr && host->isViewerMode();
}

// What the engine reaches of the world: its camera, its arena's rooms and
// the keyframe helpers of loaded models, the places of its visible objects.
class EngineLink : public graphics::WorldLink {
public:
  Camera& getCamera() override { return World::getInstance()->getCamera(); }
  std::string getCurrentScenarioVMF() override {
    const Arena* arena = World::getInstance()->getArena();
    return arena != nullptr ? arena->getCurrentScenarioVMF() : std::string();
  }
  graphics::KeyframeHelper* addKeyframeHelper(const graphics::KeyframeHelper& helper) override {
    return World::getInstance()->addKeyframeHelper(helper);
  }
  bool hasArena() override { return World::getInstance()->getArena() != nullptr; }
  // No arena reads as 0 rooms here and as room -1 in findRoomContaining, so callers need no arena
  // check first.
  int getNumRooms() override {
    const Arena* arena = World::getInstance()->getArena();
    return arena != nullptr ? arena->getRoomCount() : 0;
  }
  int findRoomContaining(const math::Position& position) override {
    const Arena* arena = World::getInstance()->getArena();
    return arena != nullptr ? arena->roomContaining(position.point()) : -1;
  }
  // A lookup that throws ObjectIDException becomes false, and position then keeps the value the
  // caller gave it.
  bool getVisiblePosition(int objectID, math::Position& position) override {
    try {
      position = GetVisible(objectID)->getPosition();
      return true;
    } catch (const ObjectIDException&) {
      return false;
    }
  }
};

EngineLink sEngineLink;

// The step's walks.
class UpdateVMsFunctor : public UnaryObjectFunctor<Thinking> {
public:
  explicit UpdateVMsFunctor(float dt) : mDt(dt) {}
  using UnaryObjectFunctor<Thinking>::operator();
  void operator()(ObjectID, Thinking* object) override { object->think(mDt); }

private:
  float mDt;
};

class ProjectMotionFunctor : public UnaryObjectFunctor<Moving> {
public:
  explicit ProjectMotionFunctor(double time) : mTime(time) {}
  using UnaryObjectFunctor<Moving>::operator();
  void operator()(ObjectID, Moving* object) override {
    object->projectMotion(mTime);
    // Comes after projectMotion so that the visible follows the motion just projected and not that
    // of the step before.
    object->syncVisiblePosition();
  }

private:
  double mTime;
};

class GenVisibleMatricesFunctor : public UnaryObjectFunctor<Visible> {
public:
  using UnaryObjectFunctor<Visible>::operator();
  void operator()(ObjectID, Visible* object) override { object->updateCollisionArea(); }
};

class GenVisibleBoxesFunctor : public UnaryObjectFunctor<Visible> {
public:
  using UnaryObjectFunctor<Visible>::operator();
  void operator()(ObjectID, Visible* object) override { object->updatePrimitives(); }
};

class ExpireObjectsFunctor : public UnaryObjectFunctor<Visible> {
public:
  explicit ExpireObjectsFunctor(float dt) : mDt(dt) {}
  using UnaryObjectFunctor<Visible>::operator();
  void operator()(ObjectID, Visible* object) override { object->expire(mDt); }

private:
  float mDt;
};

// Marks nothing itself: it collects the IDs of objects already dead, and
// MarkAllChildrenDeadFunctor works from that list once this walk is over.
class TopLevelMarkAllChildrenDeadFunctor : public UnaryObjectFunctor<Visible> {
public:
  explicit TopLevelMarkAllChildrenDeadFunctor(std::vector<ObjectID>& dead) : mDead(dead) {}
  using UnaryObjectFunctor<Visible>::operator();
  void operator()(ObjectID id, Visible* object) override {
    if (object->isDead()) mDead.push_back(id);
  }

private:
  std::vector<ObjectID>& mDead;
};

// Marks the parented descendants of a dead object, deepest first. Only
// parented visibles count as children here.
class MarkAllChildrenDeadFunctor : public UnaryObjectFunctor<Visible> {
public:
  explicit MarkAllChildrenDeadFunctor(ObjectID parent) : mParent(parent) {}
  using UnaryObjectFunctor<Visible>::operator();
  void operator()(ObjectID id, Visible* object) override {
    ParentedVisible* child = dynamic_cast<ParentedVisible*>(object);
    if (child == nullptr || !child->isChildOf(mParent)) return;
    // A nested walk of the whole pool handles the child's own children before the child is marked.
    // With 5 dead, 8 a child of 5 and 9 a child of 8, the walk for 5 finds 8, the walk for 8 finds
    // 9, and the marks fall on 9, then 8. The recursion ends because parent links form no loop; a
    // loop would never return.
    MarkAllChildrenDeadFunctor grandchildren(id);
    ObjectPool::forEachVisible(grandchildren);
    child->markDead();
  }

private:
  ObjectID mParent;
};

class DeleteDeadObjectsFunctor : public UnaryObjectFunctor<Visible> {
public:
  using UnaryObjectFunctor<Visible>::operator();
  // Tests the dead flag afresh instead of using the collected IDs, so children marked in between
  // go too. The deletion happens inside the pool's walk, which therefore has to cope with objects
  // leaving it.
  void operator()(ObjectID id, Visible* object) override {
    if (object->isDead()) DeleteObject(id);
  }
};

class FinalizeKinematicsFunctor : public UnaryObjectFunctor<Moving> {
public:
  using UnaryObjectFunctor<Moving>::operator();
  void operator()(ObjectID, Moving* object) override {
    object->FinalizeKinematics();
    // Cleared only after the motion is committed, so FinalizeKinematics still sees the step's
    // forces and the next step does not add to them.
    object->clearForces();
  }
};

class OutputVisibleFunctor : public UnaryObjectFunctor<Visible> {
public:
  OutputVisibleFunctor(ObjectID arenaID, bool logging) : mArenaID(arenaID), mLogging(logging) {}
  using UnaryObjectFunctor<Visible>::operator();
  void operator()(ObjectID id, Visible* object) override {
    // The arena is registered as a visible like the rest but gets no footprint.
    if (id == mArenaID) return;
    // The box is asked for either way: finding it places a child on its
    // parent, or finds the parent gone.
    const Footprint footprint(object->getPrimitiveBox());
    if (mLogging) GLUTFileOutputter::getInstance()->outputBox(footprint, kFootprintColour, kFootprintValue);
  }

private:
  ObjectID mArenaID;
  bool mLogging;  // asked once a walk, not once an object
};

class DrawOpaqueFunctor : public UnaryObjectFunctor<Visible> {
public:
  using UnaryObjectFunctor<Visible>::operator();
  void operator()(ObjectID, Visible* object) override {
    object->drawOpaque();
    // Checked after each object, so an error is reported close to the draw that raised it.
    graphics::checkGLErrors(__FILE__ ": opaque pass");
  }
};

class DrawAlphaFunctor : public UnaryObjectFunctor<Visible> {
public:
  using UnaryObjectFunctor<Visible>::operator();
  void operator()(ObjectID, Visible* object) override {
    object->drawAlpha();
    graphics::checkGLErrors(__FILE__ ": alpha pass");
  }
};
}  // namespace

World* World::getInstance() {
  // The set-up runs once per world, and sWorld is set first because the link's methods come back
  // through getInstance. Free takes the link and the hook away, so a later world installs them
  // anew.
  if (sWorld == nullptr) {
    sWorld = new World;
    graphics::WorldLink::install(&sEngineLink);
    ObjectPool::addDeletionHook(&World::forgetDeletedArena);
    StructureBank::setPhysicsFactory([] { return std::make_unique<PhysicsData>(); });
  }
  return sWorld;
}

World* World::findInstance() { return sWorld; }

// The pool is emptied while sWorld still stands: a destructor that asks for the world gets this
// one instead of making another.
void World::Free() {
  ErrorLog::printInfo("World::Free: \n");
  graphics::WorldLink::install(nullptr);
  ObjectPool::removeDeletionHook(&World::forgetDeletedArena);
  // The world's objects go with it, newest first.
  ObjectPool::cleanup();
  delete sWorld;
  sWorld = nullptr;
}

World::World() = default;

// Defined here because the header only forward-declares KeyframeHelper, and destroying the owned
// helpers needs the complete type.
World::~World() = default;

VirtualMachine* World::getArenaVM() const { return mArena != nullptr ? mArena->getVM() : nullptr; }

// For an unknown name, value is left as it was.
bool World::getGlobalProperty(const std::string& name, std::string& value) const {
  auto found = mGlobalProperties.find(name);
  if (found == mGlobalProperties.end()) return false;
  value = found->second;
  return true;
}

bool World::setGlobalProperty(const std::string& name, const std::string& value) {
  mGlobalProperties[name] = value;
  return true;
}

void World::printInfo() const {
  ErrorLog::printError("-------------------\n");
  ErrorLog::printError("Scenario info:\n");
  ErrorLog::printError("arenaID = %d, scenarioName = %s, keyframeHelperList.size() = %d", mArenaID, "",
                       getNumKeyframeHelpers());
  ErrorLog::printError("Object pool info: \n");
  ObjectPool::printMasterList();
  if (mArena != nullptr) {
    mArena->printInfo();
  } else {
    ErrorLog::printError("Arena is NULL.\n");
  }
  ErrorLog::printError("-------------------\n");
}

// Answers 0, with no arena set, when the pool has no place for the new one. The old arena goes
// first, so a failed load does not bring it back. While loadScenario runs, getArena already gives
// the new arena but getArenaID still gives 0.
ObjectID World::loadArena(const std::string& scenarioFile) {
  if (mArenaID != 0) DeleteObject(mArenaID);
  mArenaID = 0;
  mArena = nullptr;
  mArena = new Arena;
  if (mArena == nullptr) ErrorLog::suspend(__FILE__, __LINE__, "pArena");
  mArena->loadScenario(scenarioFile);
  mArenaID = RegisterVisible(mArena);
  if (mArenaID == 0) {
    // The pool is full: the arena cannot take part in the world.
    delete mArena;
    mArena = nullptr;
    return 0;
  }
  RegisterThinking(mArenaID);
  if (VirtualMachine* vm = mArena->getVM()) MachineOwner::set(*vm, mArena);
  // Last, when the arena has its ID and its machine knows its owner.
  mArena->loadGeometry();
  return mArenaID;
}

void World::resetClocks() { simClock().resetClocks(); }

void World::unpause() { simClock().setPaused(false); }

void World::pause() { simClock().setPaused(true); }

bool World::isPaused() const { return simClock().isPaused(); }

void World::physicsTick() { simClock().physicsTick(); }

void World::graphicsTick() { simClock().graphicsTick(); }

// A paused clock or a step of zero length skips both the scripts and the timers.
void World::updateVMs() {
  if (simClock().isPaused()) return;
  const float dt = simClock().getPhysicsDeltaT();
  if (dt == 0.0f) return;
  // Written as a negated comparison so that a step that is not a number is caught as well as a
  // negative one.
  if (!(dt >= 0)) ErrorLog::suspend(__FILE__, __LINE__, "newTimePassed >= 0");
  UpdateVMsFunctor think(dt);
  ObjectPool::forEachThinking(think);
  // Timers fire after every script has thought, with the same step.
  TimerHandlerList::getInstance()->tick(dt);
}

void World::projectMotion() {
  if (!simClock().isPaused()) {
    // Movers are given the absolute physics time, not the length of the step.
    ProjectMotionFunctor motion(simClock().getPhysicsTime());
    ObjectPool::forEachMoving(motion);
  }
  // Outside the pause test, since some helpers go on animating while the movers stand still.
  stepKeyframeHelpers(simClock());
}

void World::stepKeyframeHelpers(SlowableClock& clock) {
  if (!clock.isPaused()) {
    const double dt = clock.getPhysicsDeltaT();
    for (const auto& helper : mKeyframeHelpers) helper->update(dt);
    return;
  }
  const double dt = clock.getGraphicsDeltaT();
  if (dt == 0.0) return;
  for (const auto& helper : mKeyframeHelpers) helper->pausedUpdate(dt);
}

void World::genVisibleMatrices() {
  GenVisibleMatricesFunctor matrices;
  ObjectPool::forEachVisible(matrices);
}

void World::genVisibleBoxes() {
  GenVisibleBoxesFunctor boxes;
  ObjectPool::forEachVisible(boxes);
}

// The arena pass finishes before the movers' pass starts. Dispatching waits for both, so whatever
// it sets off does not run inside a pool walk.
void World::collideObjects() {
  VisibleArenaCollider arena(mArenaID);
  ObjectPool::forEachVisible(arena);
  MovingVisibleCollider movers(mCollisionGrid);
  ObjectPool::forEachMoving(movers);
  CollisionManager::getInstance()->dispatchCollisions();
}

// Works in separate walks: age the objects, collect the dead, mark their descendants, delete. If 5
// has expired and 8 is its child, mDeadIDs holds only 5, the marking reaches 8, and the last walk
// deletes both. Nothing happens while paused or in a step of zero length.
void World::deleteDeadObjects() {
  if (simClock().isPaused()) return;
  const float dt = simClock().getPhysicsDeltaT();
  if (dt == 0.0f) return;
  ExpireObjectsFunctor expire(dt);
  ObjectPool::forEachVisible(expire);
  mDeadIDs.clear();
  TopLevelMarkAllChildrenDeadFunctor collect(mDeadIDs);
  ObjectPool::forEachVisible(collect);
  if (mDeadIDs.empty()) return;
  for (ObjectID dead : mDeadIDs) {
    MarkAllChildrenDeadFunctor children(dead);
    ObjectPool::forEachVisible(children);
  }
  DeleteDeadObjectsFunctor remove;
  ObjectPool::forEachVisible(remove);
}

// Runs for each object the pool deletes. It only forgets the arena, which the pool is already
// deleting, and ignores ID 0 because that stands for no arena.
void World::forgetDeletedArena(ObjectID id) {
  if (sWorld != nullptr && id != 0 && id == sWorld->mArenaID) {
    sWorld->mArenaID = 0;
    sWorld->mArena = nullptr;
  }
}

void World::finalizeKinematics() {
  FinalizeKinematicsFunctor finalize;
  ObjectPool::forEachMoving(finalize);
}

void World::outputVisibles() {
  OutputVisibleFunctor output(mArenaID, GLUTFileOutputter::getInstance()->isLogging());
  ObjectPool::forEachVisible(output);
}

void World::DrawObjects(const std::function<void()>& afterOpaque) {
  if (!viewerMode()) {
    if (mArena != nullptr) {
      mArena->doVisibility();
    } else {
      ErrorLog::printError("Error: World::DrawObjects() failed to get an arena.\n");
    }
  }
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glDepthMask(GL_TRUE);
  graphics::checkGLErrors(__FILE__ ": depth writes on");
  {
    // The opaque meshes set the alpha test each for itself.
    const MeshAlphaTestPass meshes;
    // Opaque meshes and their shadows write depth: drawn grouped by texture.
    const graphics::HeldDrawPass held;
    // The block ends both passes before afterOpaque runs. Locals go in reverse order, so held ends
    // while meshes is still in force.
    DrawOpaqueFunctor opaque;
    ObjectPool::forEachVisible(opaque);
  }
  if (afterOpaque) afterOpaque();
  // Depth writes are still on here, so leaving early needs no restoring.
  if (!sAlphaDrawingEnabled) return;
  // Alpha surfaces are still tested against the opaque depth but write none, so one does not cut
  // out another drawn after it.
  gl.glDepthMask(GL_FALSE);
  graphics::checkGLErrors(__FILE__ ": depth writes off");
  DrawAlphaFunctor alpha;
  ObjectPool::forEachVisible(alpha);
  drawAlphaGeometry();
  // Must be on again for the next frame: OpenGL's depth clear obeys this mask too.
  gl.glDepthMask(GL_TRUE);
  graphics::checkGLErrors(__FILE__ ": alpha pass done");
}

void World::setAlphaDrawingEnabled(bool enabled) { sAlphaDrawingEnabled = enabled; }

bool World::isAlphaDrawingEnabled() { return sAlphaDrawingEnabled; }

// The list holds owning pointers, so the answered address stays good as the list grows. It ends
// when resetState drops the helpers beyond its permanent count, or with the world.
graphics::KeyframeHelper* World::addKeyframeHelper(const graphics::KeyframeHelper& helper) {
  mKeyframeHelpers.push_back(std::make_unique<graphics::KeyframeHelper>(helper));
  graphics::KeyframeHelper* added = mKeyframeHelpers.back().get();
  if (added == nullptr) ErrorLog::suspend(__FILE__, __LINE__, "newHelper");
  return added;
}


