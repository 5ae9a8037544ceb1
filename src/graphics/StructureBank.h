#ifndef QV_GRAPHICS_STRUCTUREBANK_H
#define QV_GRAPHICS_STRUCTUREBANK_H

#include "util/Singleton.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace graphics {
class PhysicsSink;
class Structure;
}  // namespace graphics

// The cache of loaded model files: each file is loaded once, under its
// lower-cased name, and its structure and physics data are shared by every
// caller. A file that fails to load is not cached, so the next request
// tries again. The physics records come from a factory the world installs
// (the engine's own record until then).
class StructureBank : public Singleton<StructureBank> {
public:
  using PhysicsFactory = std::function<std::unique_ptr<graphics::PhysicsSink>()>;

  StructureBank();
  ~StructureBank() override;

  // The bank's structure for the file, loaded on first use; null when it
  // cannot be loaded.
  graphics::Structure* getStructure(const std::string& modelFile);
  // The physics data read from the same file, loading it on first use; null
  // when it cannot be loaded.
  graphics::PhysicsSink* getPhysicsData(const std::string& modelFile);
  // The physics data the bank already holds for the file, without loading
  // it; null when it has none.
  graphics::PhysicsSink* findPhysicsData(const std::string& modelFile) const;
  // Keeps a record read from the file elsewhere as the file's physics data,
  // so that the bank need not read the file for it; a record the bank
  // already holds stays.
  void keepPhysicsData(const std::string& modelFile, std::unique_ptr<graphics::PhysicsSink> physics);

  // How new physics records are made; an empty factory puts back the
  // engine's own record.
  static void setPhysicsFactory(PhysicsFactory factory);

  // Records of the tests' in-memory models, found before any file; they
  // belong to whoever entered them.
  void addTestPhysicsData(const std::string& modelFile, graphics::PhysicsSink* physics) { mTest[modelFile] = physics; }
  void clearTestPhysicsData() { mTest.clear(); }

private:
  std::map<std::string, std::unique_ptr<graphics::Structure>> mStructures;
  std::map<std::string, std::unique_ptr<graphics::PhysicsSink>> mPhysicsData;
  std::map<std::string, graphics::PhysicsSink*> mTest;
};

#endif
