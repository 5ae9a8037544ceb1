#ifndef QV_TESTS_VM_VMFTESTSUPPORT_H
#define QV_TESTS_VM_VMFTESTSUPPORT_H

// Loading builder-made .vmf files in the VM tests: straight from memory, or
// from a game folder of the test's own that the code manager searches.

#include "assets/DirectoryGuard.h"
#include "support/TestHome.h"
#include "support/VmfBuilder.h"
#include "util/RCPtr.h"
#include "util/linux/vesk_paths.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmCodeManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace qvtest {

// A code loaded from bytes. The code is held by the result, as every code
// must be while it loads.
struct LoadedCode {
  RCPtr<VmCode> code;
  bool loaded = false;
};

inline LoadedCode loadVmf(const std::string& bytes, const std::string& name = "Vehicles/Test.vmf") {
  LoadedCode result;
  result.code = new VmCode(name);
  std::istringstream in(bytes, std::ios::in | std::ios::binary);
  result.loaded = result.code->Load(in);
  return result;
}

// The 16-bit little-endian operand at an offset of the code.
inline unsigned operandAt(const VmCode& code, size_t offset) {
  const std::vector<uint8_t>& bytes = code.getCodeBytes();
  return bytes.at(offset) | (bytes.at(offset + 1) << 8);
}

// A class of a loaded code by name, or null.
inline VmClass* classNamed(const VmCode& code, const std::string& name) { return code.getClass(name, false); }

// Gives each test a game folder of its own: the data directory and the
// working directory, where the asset layer finds loose game files. The
// classes the test names are forgotten by the code manager afterwards, and
// the search path is the default again.
class GameFolderTest : public testing::Test {
protected:
  void SetUp() override {
    mDataDir = makeTempDir("qvdata");
    setenv("QUINTAVER_DATA", mDataDir.c_str(), 1);
    vesk_initpaths("qv_vm_tests");
    mWorkingDirectory = std::make_unique<DirectoryGuard>(mDataDir);
  }
  void TearDown() override {
    VmCodeManager& manager = VmCodeManager::getInstance();
    for (const std::string& name : mClassNames) {
      if (manager.getCode(name)) manager.erase(name);
    }
    manager.setSearchPath(VmCodeManager::getDefaultSearchPath());
    mWorkingDirectory.reset();
    unsetenv("QUINTAVER_DATA");
  }

  // Writes a class file under the game folder; the class name is forgotten
  // after the test.
  void writeClass(const std::string& directory, const std::string& name, const std::string& bytes) {
    std::string path = mDataDir;
    size_t start = 0;
    while (start < directory.size()) {
      size_t end = directory.find('/', start);
      if (end == std::string::npos) end = directory.size();
      path += "/" + directory.substr(start, end - start);
      mkdir(path.c_str(), 0700);
      start = end + 1;
    }
    ASSERT_TRUE(writeFile(path + "/" + name + ".vmf", bytes));
    forget(name);
  }
  void forget(const std::string& name) { mClassNames.push_back(name); }

  std::string mDataDir;
  std::unique_ptr<DirectoryGuard> mWorkingDirectory;
  std::vector<std::string> mClassNames;
};

}  // namespace qvtest

#endif
