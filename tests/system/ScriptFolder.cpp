#include "ScriptFolder.h"

#include "assets/AssetTree.h"
#include "assets/DirectoryGuard.h"
#include "icec/IceCompileCommand.h"
#include "support/TestHome.h"
#include "system/SystemObject.h"
#include "util/RCPtr.h"
#include "util/linux/vesk_paths.h"
#include "vm/SystemClassRegistry.h"
#include "vm/VirtualMachine.h"
#include "vm/VmCode.h"
#include "vm/VmCodeManager.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace qvtest {

namespace {

constexpr const char* kDataVariable = "QUINTAVER_DATA";
constexpr const char* kSelf = "qv_system_tests";

void makeParents(const std::string& path) {
  for (std::string::size_type slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0700);
  }
}

}  // namespace

ScriptFolder::ScriptFolder() : mPath(makeTempDir("qvscripts")) {
  ::mkdir((mPath + "/text").c_str(), 0700);
  for (const char* name : {"ICE.dfa", "ICE.llr", "icered.txt", "text/reservedWords.txt"}) {
    ::symlink((gameDir() + "/" + name).c_str(), (mPath + "/" + name).c_str());
  }
  // The shared classes are linked one by one into a folder of this test's
  // own: a class a test writes into Include must not land in the game
  // folder, where tests running beside it read and write the same file.
  const std::string include = mPath + "/Include";
  ::mkdir(include.c_str(), 0700);
  if (DIR* shared = ::opendir((gameDir() + "/Include").c_str())) {
    while (const dirent* entry = ::readdir(shared)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      ::symlink((gameDir() + "/Include/" + name).c_str(), (include + "/" + name).c_str());
    }
    ::closedir(shared);
  }
  // The game folder carries the catalogue only inside its text archive.
  ::symlink((sourceDir() + "/data/text/english.txt").c_str(), (mPath + "/text/english.txt").c_str());
  ::setenv(kDataVariable, mPath.c_str(), 1);
  vesk_initpaths(kSelf);
  mSavedProgramDirectory = AssetTree::getInstance()->getProgramDirectory();
  AssetTree::getInstance()->setProgramDirectory(mPath);
  mOpener = std::make_unique<LooseFileOpener>(mPath);
  mSavedOpener = GameFileOpener::install(mOpener.get());
  mSavedRegistry = SystemClassRegistry::install(&SystemObject::getInstance());
  mWorkingDirectory = std::make_unique<DirectoryGuard>(mPath);
}

ScriptFolder::~ScriptFolder() {
  VmCodeManager& manager = VmCodeManager::getInstance();
  for (const std::string& name : mClassNames) {
    if (manager.getCode(name)) manager.erase(name);
  }
  mWorkingDirectory.reset();
  SystemClassRegistry::install(mSavedRegistry);
  GameFileOpener::install(mSavedOpener);
  AssetTree::getInstance()->setProgramDirectory(mSavedProgramDirectory);
  ::unsetenv(kDataVariable);
  vesk_initpaths(kSelf);
}

std::string ScriptFolder::compile(const std::string& name, const std::string& source) {
  const std::string path = mPath + "/" + name;
  const std::string::size_type slash = name.rfind('/');
  const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
  mClassNames.push_back(file.substr(0, file.rfind('.')));
  makeParents(path);
  // A link to the shared class of that name is replaced, never written through.
  ::unlink(path.c_str());
  ::unlink((path.substr(0, path.size() - 4) + ".vmf").c_str());
  writeFile(path, source);
  std::ostringstream out, err;
  const int status = runIcec({"--game", mPath, path}, out, err);
  // icec points the data directory at the folder; keep it there.
  ::setenv(kDataVariable, mPath.c_str(), 1);
  vesk_initpaths(kSelf);
  EXPECT_EQ(status, 0) << err.str();
  if (status != 0) return "";
  return path.substr(0, path.size() - 4) + ".vmf";
}

void ScriptFolder::link(const std::string& name, const std::string& target) const {
  const std::string path = mPath + "/" + name;
  makeParents(path);
  EXPECT_EQ(::symlink(target.c_str(), path.c_str()), 0) << path;
}

TestMachine::TestMachine() : mID(VirtualMachine::create()), mVM(VirtualMachine::getByID(mID)) {}

TestMachine::~TestMachine() { VirtualMachine::destroyByID(mID); }

}  // namespace qvtest
