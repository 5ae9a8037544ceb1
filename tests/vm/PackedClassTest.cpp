// Compiled classes shipped inside a pak archive under "modules": they load
// and run like loose class files, and of a member and a loose copy the
// newer one is loaded.

#include "IcecSupport.h"

#include "assets/DirectoryGuard.h"
#include "pakbuild/PakWriter.h"
#include "support/LogCapture.h"
#include "util/SingletonBase.h"
#include "util/linux/vesk_paths.h"
#include "vm/ICEfunc.h"
#include "vm/VirtualMachine.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// The class file of a class Packed whose version() answers the number.
std::string packedClass(const std::string& folder, int version) {
  const std::string source = folder + "/Packed.ice";
  const std::string text = "class Packed\n  public function version() as integer\n    version = " +
                           std::to_string(version) + "\n  end function\nend class\n";
  if (!qvtest::writeFile(source, text) || !qvtest::compileWithIcec(source).empty()) return std::string();
  return qvtest::readFile(folder + "/Packed.vmf");
}

void setModified(const std::string& path, time_t when) {
  const timeval times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(utimes(path.c_str(), times), 0) << path;
}

// Loads Packed in a process of its own whose asset tree is built in the game
// folder; what version() answers, or -1.
int versionLoadedFrom(const std::string& gameFolder) {
  const qvtest::ChildResult child = qvtest::runInChild([&] {
    SingletonBase::destroyAll();  // the asset tree is built anew, in the game folder
    DirectoryGuard inGameFolder(gameFolder);
    setenv("QUINTAVER_DATA", gameFolder.c_str(), 1);
    vesk_initpaths("qv_vm_tests");
    qvtest::LogCapture log("e");
    VirtualMachine* vm = VirtualMachine::findByID(VirtualMachine::create());
    if (vm == nullptr || !vm->loadClass("Packed")) return 100;
    ICEfunc<int> version(vm, "version");
    if (!version.succeeded() || !log.text().empty()) return 101;
    return version.getResult();
  });
  return child.exited ? child.status : -1;
}

}  // namespace

TEST(PackedClass, AClassInAnArchiveLoadsAndTheNewerCopyWins) {
  const std::string work = qvtest::makeTempDir("qvsources");
  const std::string packed = packedClass(work, 1);
  const std::string loose = packedClass(work, 2);
  ASSERT_FALSE(packed.empty());
  ASSERT_FALSE(loose.empty());

  const std::string gameFolder = qvtest::makeTempDir("qvgame");
  ASSERT_EQ(mkdir((gameFolder + "/modules").c_str(), 0700), 0);
  PakWriter writer;
  std::string error;
  ASSERT_TRUE(writer.addFile("Vehicles/Packed.vmf", packed, error)) << error;
  const std::string archive = gameFolder + "/modules/classes.pak";
  ASSERT_TRUE(writer.write(archive, error)) << error;
  const time_t now = std::time(nullptr);
  setModified(archive, now - 3600);
  EXPECT_EQ(versionLoadedFrom(gameFolder), 1);

  // A loose copy beside it: the newer of the two is loaded.
  ASSERT_EQ(mkdir((gameFolder + "/Vehicles").c_str(), 0700), 0);
  const std::string copy = gameFolder + "/Vehicles/Packed.vmf";
  ASSERT_TRUE(qvtest::writeFile(copy, loose));
  setModified(copy, now);
  EXPECT_EQ(versionLoadedFrom(gameFolder), 2);
  setModified(copy, now - 7200);
  EXPECT_EQ(versionLoadedFrom(gameFolder), 1);
}
