#include "graphics/StructureBank.h"

#include "graphics/Parser.h"
#include "graphics/PhysicsRecord.h"
#include "graphics/Structure.h"
#include "util/StringUtil.h"

namespace {

StructureBank::PhysicsFactory& factory() {
  static StructureBank::PhysicsFactory made;
  return made;
}

std::unique_ptr<graphics::PhysicsSink> newPhysics() {
  if (factory()) return factory()();
  return std::make_unique<graphics::PhysicsRecord>();
}

}  // namespace

StructureBank::StructureBank() = default;
StructureBank::~StructureBank() = default;

void StructureBank::setPhysicsFactory(PhysicsFactory made) { factory() = std::move(made); }

graphics::Structure* StructureBank::getStructure(const std::string& modelFile) {
  std::string key = modelFile;
  toLowerCase(key);
  auto found = mStructures.find(key);
  if (found != mStructures.end()) return found->second.get();
  auto structure = std::make_unique<graphics::Structure>();
  std::unique_ptr<graphics::PhysicsSink> physics = newPhysics();
  // The cache key is lower case and the file is opened by it where it is
  // found so; a loose file whose name has capitals, on a file system that
  // tells cases apart, is found only by the name as given.
  const std::string& fileName = modelFile == key || Parser::exists(key) ? key : modelFile;
  if (!Parser::load(fileName, *structure, physics.get())) return nullptr;
  graphics::Structure* kept = structure.get();
  mStructures[key] = std::move(structure);
  // A record kept before stays, so that pointers to it stay good.
  mPhysicsData.emplace(key, std::move(physics));
  return kept;
}

graphics::PhysicsSink* StructureBank::getPhysicsData(const std::string& modelFile) {
  if (graphics::PhysicsSink* known = findPhysicsData(modelFile)) return known;
  if (!getStructure(modelFile)) return nullptr;
  std::string key = modelFile;
  toLowerCase(key);
  return mPhysicsData[key].get();
}

graphics::PhysicsSink* StructureBank::findPhysicsData(const std::string& modelFile) const {
  auto test = mTest.find(modelFile);
  if (test != mTest.end()) return test->second;
  std::string key = modelFile;
  toLowerCase(key);
  auto found = mPhysicsData.find(key);
  return found == mPhysicsData.end() ? nullptr : found->second.get();
}

void StructureBank::keepPhysicsData(const std::string& modelFile, std::unique_ptr<graphics::PhysicsSink> physics) {
  if (!physics) return;
  std::string key = modelFile;
  toLowerCase(key);
  mPhysicsData.emplace(key, std::move(physics));
}
