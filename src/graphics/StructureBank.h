#ifndef QV_GRAPHICS_STRUCTUREBANK_H
#define QV_GRAPHICS_STRUCTUREBANK_H

#include "util/Singleton.h"

#include <map>
#include <string>

class PhysicsData;

// Least form of the cache of loaded models: it serves the physics data of
// the in-memory model table (the tests' models). The records belong to
// whoever entered them; the model reader will fill its own.
class StructureBank : public Singleton<StructureBank> {
public:
  // The physics data kept for the model file, or null.
  PhysicsData* getPhysicsData(const std::string& modelFile) const;
  void addTestPhysicsData(const std::string& modelFile, PhysicsData* physics) { mPhysics[modelFile] = physics; }
  void clearTestPhysicsData() { mPhysics.clear(); }

private:
  std::map<std::string, PhysicsData*> mPhysics;
};

#endif
