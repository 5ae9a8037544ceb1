#include "graphics/Parser.h"

#include "graphics/ParseCob.h"
#include "graphics/Structure.h"
#include "graphics/TextureManager.h"
#include "util/ErrorLog.h"

#include <map>

namespace Parser {

namespace {
std::map<std::string, graphics::Structure>& testModels() {
  static std::map<std::string, graphics::Structure> models;
  return models;
}
}  // namespace

void addTestModel(const std::string& modelFile, const graphics::Structure& model) {
  graphics::Structure& stored = testModels()[modelFile];
  stored = model;
  stored.setModelName(modelFile);
}

void clearTestModels() { testModels().clear(); }

bool load(const std::string& modelFile, graphics::Structure& target, graphics::PhysicsSink* physics) {
  auto known = testModels().find(modelFile);
  if (known != testModels().end()) {
    target = known->second;
    // Every load animates on its own; copies of what it loaded share.
    target.getTopGroup().renewAnimationStates();
    return true;
  }
  ErrorLog::printInfo("Parser::load: Loading filename '%s'...\n", modelFile.c_str());
  graphics::ParseCob reader;
  if (!reader.load(modelFile, target, physics)) return false;
  target.setModelName(modelFile);
  // The wrap modes the model's textures were made with (clamped for a sky
  // box: the shell sets them before loading one).
  target.setWrap(TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_S),
                 TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_T));
  target.computeBounds();
  return true;
}

}  // namespace Parser
