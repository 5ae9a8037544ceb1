#include "graphics/Parser.h"

#include "assets/PackedFile.h"
#include "graphics/Structure.h"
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
  testModels()[modelFile] = model;
}

void clearTestModels() { testModels().clear(); }

bool load(const std::string& modelFile, graphics::Structure& target, int) {
  auto known = testModels().find(modelFile);
  if (known != testModels().end()) {
    target = known->second;
    return true;
  }
  PackedFile file;
  if (modelFile.empty() || !file.open(modelFile) || file.size() <= 0) {
    ErrorLog::printError("Parser::load(): couldn't load model %s\n", modelFile.c_str());
    return false;
  }
  graphics::Structure loaded;
  loaded.setName(modelFile);
  target = loaded;
  return true;
}

}  // namespace Parser
