// The wiring state's compilation: the generated source turned into the
// vehicle's class file, with the events that tell the game about it.

#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "language/ICECompiler.h"
#include "util/ErrorLog.h"
#include "vm/VmCodeManager.h"
#include "wiring/WiringState.h"

#include <fstream>
#include <sstream>

namespace {

void post(int type, const std::string& sender, const std::string& text) {
  EventDispatcher::addEvent(Event(type, sender, "", 0, 0, 0, 0, 0.0f, text));
}

}  // namespace

bool WiringState::saveAndCompile(std::ostream& errors) {
  const std::string classPath = getFullVMFPath();
  if (!classPath.empty()) {
    std::ifstream existing(classPath, std::ios::binary);
    if (!existing.is_open()) post(EvNewUserVehicleCreated, "", "");
  }
  const bool dirty = mState == Dirty;
  if (!save(errors)) return false;
  // A Clean state whose source was not made from it (a load, a failed
  // run) gets its source again; the document on disk is already its own.
  if (!dirty && !mSourceCurrent && !generateSource(toDictionary(), errors)) return false;
  mBuilt = false;
  const std::string sourcePath = getFullICEPath();
  std::string messages;
  bool compiled = false;
  try {
    ICECompiler compiler;
    compiled = compiler.compile(sourcePath, messages);
  } catch (...) {
    ErrorLog::printError("WiringState::save(): Compiler threw an uncaught exception trying to compile %s!\n",
                         sourcePath.c_str());
    return false;
  }
  if (!compiled) {
    errors << messages;
    ErrorLog::printError("WiringState::save() got errors trying to compile %s:\n", sourcePath.c_str());
    std::istringstream lines(messages);
    std::string line;
    while (std::getline(lines, line)) ErrorLog::printError("%s\n", line.c_str());
    ErrorLog::printError("WiringState::save(): end compile errors\n");
    post(EvHelpToggle, "Error", "CompileError");
    return false;
  }
  errors << sourcePath << ": compiled OK.";
  VmCodeManager::getInstance().erase(mName);
  post(EvVehicleCompiled, "", getVMFPath());
  mBuilt = mSourceCurrent;
  return true;
}

bool WiringState::saveAndCompile(std::string& errors) {
  std::ostringstream out;
  const bool result = saveAndCompile(out);
  errors = out.str();
  return result;
}

bool WiringState::saveAndCompileIfDirty(std::ostream& errors) {
  if (mState == Dirty || !isBuilt()) return saveAndCompile(errors);
  return true;
}
