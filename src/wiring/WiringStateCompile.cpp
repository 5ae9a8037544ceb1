// The wiring state's compilation: the ICE source generated from its document
// and turned into the vehicle's class file, with the events that tell the game about it.

#include "assets/AssetFile.h"
#include "assets/AssetTree.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "language/ICECompiler.h"
#include "template/Kintrovash.h"
#include "util/ErrorLog.h"
#include "util/linux/vesk_replacefile.h"
#include "vm/VmCodeManager.h"
#include "wiring/IceName.h"
#include "wiring/WiringDocument.h"
#include "wiring/WiringState.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

constexpr const char* kCodegenTemplate = "text/codegen.mac";

void post(int type, const std::string& sender, const std::string& text) {
  EventDispatcher::addEvent(Event(type, sender, "", 0, 0, 0, 0, 0.0f, text));
}

std::string absoluteSourcePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::error_code failed;
  const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
  return failed ? path : absolute.lexically_normal().string();
}

}  // namespace

bool WiringState::generateSource(const Kintrovash::List& document, std::ostream& errors) {
  mSourceCurrent = false;
  mBuilt = false;
  const std::string sourcePath = getFullICEPath();
  std::ostringstream source;
  Kintrovash language;
  if (language.runTemplate(kCodegenTemplate, document, source, errors) != 0) {
    ErrorLog::printError("WiringState::save() got errors generating code to %s\n", sourcePath.c_str());
    return false;
  }
  int error = 0;
  if (vesk_replacefile(sourcePath, source.str(), error) != kReplaceDone) return WiringDocument::saveFailed(sourcePath, error, errors);
  ErrorLog::printInfo("WiringState::save() successfully saved vehicle to %s\n", sourcePath.c_str());
  mSourceCurrent = true;
  return true;
}

bool WiringState::saveAndCompile(std::ostream& errors) {
  const std::string classPath = getFullVMFPath();
  if (!classPath.empty()) {
    std::ifstream existing(classPath, std::ios::binary);
    if (!existing.is_open()) post(EvNewUserVehicleCreated, "", "");
  }
  const bool dirty = mState == Dirty;
  mBuildFailed = true;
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
    // The compiler puts the class of a relative source under the
    // preferences folder; the vehicle's class belongs beside its document
    // and source, where the asset tree and a rename look for it.
    compiled = compiler.compile(absoluteSourcePath(sourcePath), messages);
  } catch (...) {
    ErrorLog::printError("WiringState::save(): Compiler threw an uncaught exception trying to compile %s!\n",
                         sourcePath.c_str());
    mSourceCurrent = false;
    return false;
  }
  if (!compiled) {
    // The next try makes the source again.
    mSourceCurrent = false;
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
  noteClassFile();
  VmCodeManager::getInstance().erase(mName);
  post(EvVehicleCompiled, "", getVMFPath());
  mBuilt = mSourceCurrent;
  mBuildFailed = false;
  return true;
}

void WiringState::noteClassFile() const {
  // Where the asset tree indexed the vehicles' folder at start-up, it lists
  // and finds the new class only once it is told of it.
  AssetTree* tree = AssetTree::getInstance();
  if (!tree->findDirectory(kVehiclesFolder)) return;
  auto* file = new AssetFile(getFullVMFPath());
  const RCPtr<AssetFileEntry> entry(file);
  if (file->isValid()) tree->insert(getVMFPath(), entry);
}

bool WiringState::saveAndCompile(std::string& errors) {
  std::ostringstream out;
  const bool result = saveAndCompile(out);
  errors = out.str();
  return result;
}

bool WiringState::saveAndCompileIfDirty(std::ostream& errors) {
  if (mState == Dirty || mBuildFailed || !hasCurrentClassFile()) return saveAndCompile(errors);
  return true;
}

bool WiringState::isFreeVehicleName(const std::string& newName) const {
  const std::string base = getFullBasePath(newName);
  if (base.empty()) return false;
  if (newName == mName) return true;
  if (newName.size() > kMaxVehicleNameLength) return false;
  for (const char* extension : {".wst", ".ice", ".vmf"}) {
    struct stat status {};
    // Only a file is another vehicle's; anything else in the way fails the save.
    if (::stat((base + extension).c_str(), &status) == 0 && S_ISREG(status.st_mode)) return false;
  }
  return true;
}

bool WiringState::changeNameAndCompile(const std::string& newName, const std::string& oldText) {
  Event start(EvConsoleStartLoadingUI);
  EventDispatcher::processSingleEvent(&start);
  setName(newName);
  mState = Dirty;
  std::ostringstream messages;
  const bool ok = saveAndCompile(messages);
  if (!ok && ErrorLog::isEnabled('e')) {
    ErrorLog::printString("===> Compile errors renaming vehicle from " + oldText + " to " + newName + ":\n" +
                          messages.str() + "\n" + "===> End rename compile errors");
  }
  Event finish(EvConsoleFinishLoadingUI);
  EventDispatcher::processSingleEvent(&finish);
  return ok;
}

bool WiringState::renameVehicle(const std::string& newName) {
  if (!isFreeVehicleName(newName)) {
    ErrorLog::printError("WiringState::renameVehicle(%s): name taken or not a vehicle name\n", newName.c_str());
    return false;
  }
  const std::string oldName = mName;
  const std::string old = getFullBasePath(oldName);
  const bool ok = changeNameAndCompile(newName, old);
  if (newName == oldName || old.empty()) return ok;
  if (mState == Dirty) {
    // The document was not saved under the new name: the vehicle keeps
    // its old name and files.
    setName(oldName);
    return false;
  }
  for (const char* extension : {".wst", ".ice", ".vmf"}) {
    const std::string path = old + extension;
    if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
      ErrorLog::printError("WiringState::renameVehicle(%s): can't delete %s\n", newName.c_str(), path.c_str());
    }
  }
  return ok;
}

bool WiringState::copyVehicle(const std::string& newName) {
  if (!isFreeVehicleName(newName)) {
    ErrorLog::printError("WiringState::copyVehicle(%s): name taken or not a vehicle name\n", newName.c_str());
    return false;
  }
  return changeNameAndCompile(newName, getVehicleBasePath(mName));
}
