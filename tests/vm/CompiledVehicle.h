#ifndef QV_TESTS_VM_COMPILEDVEHICLE_H
#define QV_TESTS_VM_COMPILEDVEHICLE_H

// A class of the tree's ICE sources compiled as a vehicle class and loaded,
// for tests that run compiled code on a machine of their own.

#include "icec/IceCompileCommand.h"
#include "support/ChildProcess.h"
#include "support/TestHome.h"
#include "util/RCPtr.h"
#include "vm/VmCode.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace qvtest {

// Copies the source (a path under the source folder) to
// folder/Vehicles/<className>.ice, compiles it with the compiler command and
// loads the class file it made. Null when it fails, with the compiler's
// messages in error. The Vehicles folder must exist.
inline RCPtr<VmCode> compileVehicleClass(const std::string& folder, const std::string& className,
                                         const std::string& source, std::string& error) {
  const std::string base = folder + "/Vehicles/" + className;
  if (!writeFile(base + ".ice", readFile(sourceDir() + "/" + source))) {
    error = "cannot copy " + source;
    return RCPtr<VmCode>();
  }
  // In a child: the compiler sets up the game folder's files process-wide.
  const ChildResult compiled = runInChild([&]() {
    std::ostringstream out;
    std::ostringstream err;
    const int status = runIcec({"--game", gameDir(), base + ".ice"}, out, err);
    std::fputs(err.str().c_str(), stderr);
    return status;
  });
  if (!compiled.exited || compiled.status != 0) {
    error = compiled.err;
    return RCPtr<VmCode>();
  }
  RCPtr<VmCode> code = new VmCode("Vehicles/" + className + ".vmf");
  std::ifstream in(base + ".vmf", std::ios::binary);
  if (!code->Load(in)) {
    error = "cannot load " + base + ".vmf";
    return RCPtr<VmCode>();
  }
  return code;
}

}  // namespace qvtest

#endif
