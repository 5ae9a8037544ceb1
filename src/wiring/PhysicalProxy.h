#ifndef QV_WIRING_PHYSICALPROXY_H
#define QV_WIRING_PHYSICALPROXY_H

#include "wiring/AttachPointSet.h"

#include <string>

// Least form of the proxy of a physical component on the attach-point grids:
// its class name, facing letter ('n', 'e', 's' or 'w'), footprint, the grid
// position a placement snapped it to and the height of that grid.
class PhysicalProxy {
public:
  PhysicalProxy() = default;
  virtual ~PhysicalProxy() = default;
  PhysicalProxy(const PhysicalProxy&) = default;
  PhysicalProxy& operator=(const PhysicalProxy&) = default;

  void setClassName(const std::string& name) { mClassName = name; }
  const std::string& getClassName() const { return mClassName; }
  void setFacing(char facing) { mFacing = facing; }
  char getFacing() const { return mFacing; }
  void setAttachPointSet(const AttachPointSet& set) { mAttachPoints = set; }
  const AttachPointSet& getAttachPointSet() const { return mAttachPoints; }
  void setPosition(float x, float y) {
    mX = x;
    mY = y;
  }
  float getX() const { return mX; }
  float getY() const { return mY; }
  void setHeight(float height) { mHeight = height; }
  float getHeight() const { return mHeight; }

private:
  std::string mClassName;
  char mFacing = 'n';
  AttachPointSet mAttachPoints;
  float mX = 0.0f;
  float mY = 0.0f;
  float mHeight = 0.0f;
};

#endif
