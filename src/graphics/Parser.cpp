#include "graphics/Parser.h"

#include "assets/PackedFile.h"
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

bool load(const std::string& modelFile, graphics::Structure& target, int) {
  auto known = testModels().find(modelFile);
  if (known != testModels().end()) {
    target = known->second;
    // Every load animates on its own; copies of what it loaded share.
    target.getTopGroup().renewAnimationStates();
    return true;
  }
  PackedFile file;
  if (modelFile.empty() || !file.open(modelFile) || file.size() <= 0) {
    ErrorLog::printError("Parser::load(): couldn't load model %s\n", modelFile.c_str());
    return false;
  }
  graphics::Structure loaded;
  loaded.setModelName(modelFile);
  loaded.setWrap(TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_S),
                 TextureManager::getIdealTexParameter(GL_TEXTURE_WRAP_T));
  target = loaded;
  return true;
}

}  // namespace Parser
