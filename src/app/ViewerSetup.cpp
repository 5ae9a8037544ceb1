#include "app/ViewerSetup.h"

#include "app/GameState.h"
#include "assets/PackedFile.h"
#include "util/ErrorLog.h"
#include "util/PlumtrexException.h"
#include "world/Visible.h"

#include <sstream>
#include <string>

namespace {
const char* const kSetupFile = "text/viewer.setup";
const int kLineBuffer = 256;
}  // namespace

void readSetupFile(const char* line, size_t length) {
  std::istringstream words(std::string(line, length));
  std::string command;
  if (!(words >> command)) return;
  if (command == "rem") return;
  if (command == "skybox") {
    std::string model;
    words >> model;
    GameState::setSkybox(model);
    return;
  }
  ErrorLog::printWarning("Bogus command '%s' in setup file.\n", command.c_str());
}

bool runSetupFile(const char* fileName) {
  PackedFile file;
  file.open(fileName);
  if (file.eof()) return false;
  char buffer[kLineBuffer];
  while (!file.eof()) {
    if (file.getline(buffer, kLineBuffer) != 1) break;
    readSetupFile(buffer, std::char_traits<char>::length(buffer));
  }
  file.close();
  return true;
}

void BuildViewer() {
  if (!runSetupFile(kSetupFile)) {
    ErrorLog::fatalError("Couldn't open %s.  You must have this to run Quintaver in viewer mode.\n", kSetupFile);
  }
  if (GameState::getViewerModelName().empty()) return;
  try {
    Visible* viewer = new Visible;
    const ObjectID id = RegisterVisible(viewer);
    if (id == 0) delete viewer;  // the pool is full: GetVisible reports it
    GetVisible(id)->addModel(GameState::getViewerModelName(), nullptr, nullptr, nullptr);
    GameState::setViewerObjectID(id);
  } catch (const ObjectIDException&) {
    ErrorLog::printError("BuildViewer: ObjectIDException encountered, viewer model not loaded correctly.\n");
  }
}
