#ifndef QV_WORLD_COMPONENTHOLDER_H
#define QV_WORLD_COMPONENTHOLDER_H

#include "util/Point.h"
#include "util/Position.h"
#include "vm/VmData.h"
#include "wiring/APGridList.h"
#include "world/AbstractWorldObject.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class PhysicsData;
class VirtualMachine;

// The part of a world object that owns ICE component objects: the master
// list of components with the totals of their weight and point cost, and
// the physical components mounted on the holder's attach-point grids, each
// shown by a ParentedVisible of the holder. All components live in one
// machine, which the first added or placed component binds the holder to.
class ComponentHolder {
public:
  ComponentHolder() = default;
  // Copies the lists, the grids, the origin and the totals; the copy is not
  // bound to a machine and has no physical attributes.
  ComponentHolder(const ComponentHolder& other);
  ComponentHolder& operator=(const ComponentHolder& other);
  // A bound holder marks the visibles of its placed components for deletion.
  virtual ~ComponentHolder();

  virtual bool addComponent(const VmData& component);
  // Facing 'n', 'e', 's' or 'w'.
  virtual bool placePhysicalComponent(const VmData& component, float x, float y, int facing);
  // The facing letter of a script's placement code: 1 west, 2 south,
  // 3 east, anything else north.
  static char facingLetter(int facing);
  virtual bool assignPhysicalAttributes(PhysicsData* physics);
  virtual bool hasPhysicalAttributes() const { return mHasPhysicalAttributes; }
  // Logs every physical component that is not placed.
  virtual bool allPhysicalComponentsPlaced();
  virtual float getTotalWeight() const { return mTotalWeight; }
  virtual void setTotalWeight(float weight) { mTotalWeight = weight; }
  virtual int getTotalPointCost() const { return mTotalPointCost; }
  virtual void setTotalPointCost(int cost) { mTotalPointCost = cost; }

  // The world position of a placed component; the default position (with
  // an error line) for any other.
  math::Position getComponentPosition(const VmData& component);
  // The visible of a placed component, 0 when it is not placed.
  ObjectID getComponentVisibleID(const VmData& component) const;

  const std::vector<VmData>& getComponents() const { return mComponents; }
  int16_t getBoundVmID() const { return mVmID; }
  const APGridList& getAPGridList() const { return mGrids; }
  const math::Point& getPhysicsOrigin() const { return mOrigin; }

private:
  // The map's order: the payload, as a signed integer.
  struct PayloadLess {
    bool operator()(const VmData& a, const VmData& b) const { return a.getPayload() < b.getPayload(); }
  };

  // The component's machine, binding the holder to it first; null (with the
  // error line) for a gone machine or another machine than the holder's.
  VirtualMachine* bindTo(const VmData& component, const char* operation);
  bool isPlaced(const VmData& component) const { return getComponentVisibleID(component) != 0; }

  std::vector<VmData> mComponents;
  std::map<VmData, ObjectID, PayloadLess> mPlaced;
  int16_t mVmID = 0;
  APGridList mGrids;
  math::Point mOrigin;
  float mTotalWeight = 0.0f;
  int32_t mTotalPointCost = 0;
  bool mHasPhysicalAttributes = false;
};

#endif
