#ifndef QV_WIRING_PHYSICALPROXY_H
#define QV_WIRING_PHYSICALPROXY_H

#include "wiring/AttachPointSet.h"
#include "wiring/ComponentProxy.h"

#include <cstdint>
#include <string>

// A physical component: besides what every proxy has, the way it faces on
// the chassis grid ('n', 'e', 's' or 'w'), its footprint on the attach-point
// grid, the height of the grid it sits on, its weight and its 3D model.
class PhysicalProxy : public ComponentProxy {
public:
  PhysicalProxy() = default;
  PhysicalProxy(const PhysicalProxy&) = default;
  PhysicalProxy& operator=(const PhysicalProxy&) = default;
  // Reads a physical component entry: facing and height from the entry,
  // footprint, weight and model from the class's physical prototype. Throws
  // InvalidComponent when the catalogue has no physical prototype of the
  // class. A facing that is none of the four letters reads as 'n'.
  PhysicalProxy(const Kintrovash::List& entry, Obsolete& obsolete);
  ~PhysicalProxy() override = default;

  int getWeight() const override { return mWeight; }
  void setWeight(int weight) override { mWeight = weight; }
  int getAddedEventType() const override { return kPhysicalComponentAdded; }
  int getRemovedEventType() const override { return kPhysicalComponentRemoved; }
  PhysicalProxy* clone() const override { return new PhysicalProxy(*this); }
  // 'n' 0, 'w' 90, 's' 180, 'e' 270 degrees; anything else 0.
  float getFacingAngle() const override;
  char getTypeLetter() const override { return 'P'; }
  Kintrovash::List toDictionary() const override;

  char getFacing() const { return static_cast<char>(mFacing); }
  void setFacing(char facing) { mFacing = facing; }
  const AttachPointSet& getAttachPointSet() const { return mAttachPoints; }
  AttachPointSet& getAttachPointSet() { return mAttachPoints; }
  void setAttachPointSet(const AttachPointSet& set) { mAttachPoints = set; }
  float getHeight() const { return mHeight; }
  void setHeight(float height) { mHeight = height; }
  const std::string& getModelName() const { return mModelName; }
  void setModelName(const std::string& name) { mModelName = name; }

  static bool isFacing(char letter) { return letter == 'n' || letter == 'e' || letter == 's' || letter == 'w'; }

private:
  int32_t mFacing = 'n';
  AttachPointSet mAttachPoints;
  float mHeight = 0.0f;
  int mWeight = 0;
  std::string mModelName;
};

#endif
