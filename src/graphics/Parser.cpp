/*
 * Serves a model by copying it from an in-memory table when the exact name is there, and otherwise
 * parses the file with a reader made for that one call.
 */
#include "graphics/Parser.h"

#include "assets/PackedFile.h"
#include "graphics/ParseCob.h"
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

bool load(const std::string& modelFile, graphics::Structure& target, graphics::PhysicsSink* physics,
          std::string* failure) {
  if (failure != nullptr) failure->clear();
  auto known = testModels().find(modelFile);
  if (known != testModels().end()) {
    // Returning here leaves the physics sink untouched, so a model held in memory fills only the
    // structure.
    target = known->second;
    return true;
  }
  ErrorLog::printInfo("Parser::load: Loading filename '%s'...\n", modelFile.c_str());
  graphics::ParseCob reader;
  const bool loaded = reader.load(modelFile, target, physics);
  // Copied out because the text belongs to the reader, which ends with this call.
  if (!loaded && failure != nullptr) *failure = reader.getFailure();
  return loaded;
}

bool exists(const std::string& modelFile) {
  if (testModels().count(modelFile) > 0) return true;
  PackedFile file;
  // The order matters: size is asked only once the open succeeded, and a zero-byte file counts as
  // absent.
  return !modelFile.empty() && file.open(modelFile) && file.size() > 0;
}

}  // namespace Parser
