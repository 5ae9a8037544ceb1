// Model files (models/*.cob): read as the structure bank reads them, with a
// physics record and a world that keeps the keyframe helpers, then the
// loaded tree is walked. Every assertion is a fault (see FuzzSupport.h).
//
// Each input gets an asset entry of its own: an entry keeps the size the
// file had when the entry was made, and the reader refuses a file of size 0.

#include "FuzzSupport.h"

#include "assets/AssetTree.h"
#include "assets/FilesystemFile.h"
#include "graphics/Camera.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/Parser.h"
#include "graphics/PhysicsRecord.h"
#include "graphics/Structure.h"
#include "graphics/WorldLink.h"
#include "util/NamedValueTable.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kModel[] = "models/fuzz.cob";

struct KeepingWorld : graphics::WorldLink {
  Camera camera;
  std::vector<std::unique_ptr<graphics::KeyframeHelper>> helpers;
  Camera& getCamera() override { return camera; }
  std::string getCurrentScenarioVMF() override { return std::string(); }
  graphics::KeyframeHelper* addKeyframeHelper(const graphics::KeyframeHelper& helper) override {
    helpers.push_back(std::make_unique<graphics::KeyframeHelper>(helper));
    return helpers.back().get();
  }
  bool hasArena() override { return false; }
  int getNumRooms() override { return 0; }
  int findRoomContaining(const math::Position&) override { return -1; }
  bool getVisiblePosition(int, math::Position&) override { return false; }
};

size_t walk(const graphics::Group& group) {
  size_t vertices = 0;
  for (const graphics::Model& m : group.getSubModels()) vertices += m.getVertices().size();
  for (const graphics::Group& g : group.getSubGroups()) vertices += walk(g);
  return vertices;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  // What start-up sets before any model is read: no GL context yet, so the
  // materials read their textures instead of caching them.
  static const bool flags = [] {
    namedFlags().set("haveOpenGLContext", false);
    return true;
  }();
  (void)flags;
  const std::string path = qvfuzz::writeScratchFile("fuzz.cob", data, size);
  if (!AssetTree::getInstance()->insert(kModel, new FilesystemFile(path))) {
    std::fprintf(stderr, "fuzz_cob: the asset tree kept an older entry for %s\n", kModel);
    std::abort();
  }
  KeepingWorld world;
  graphics::WorldLink::install(&world);
  graphics::Structure structure;
  graphics::PhysicsRecord physics;
  if (Parser::load(kModel, structure, &physics)) {
    qvfuzz::reachedReader();
    walk(structure.getTopGroup());
  }
  graphics::WorldLink::install(nullptr);
  return 0;
}
