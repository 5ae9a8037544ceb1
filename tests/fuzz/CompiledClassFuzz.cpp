// Compiled class files as the compiler reads them: a source that extends the
// class Base makes the compiler read Vehicles/Base.vmf (these bytes) through
// its class cache, members and all, before it compiles the subclass.

#include "CompilerFolder.h"
#include "FuzzSupport.h"

#include "language/ICECompiler.h"

#include <string>

namespace {

const char* const kSubclass =
    "class Fuzz extends Base\n"
    "  public function probe() as integer\n"
    "    probe = 1\n"
    "  end function\n"
    "end class\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  qvfuzz::setUpCompilerFolder();
  qvfuzz::writePrefsFile("Vehicles/Base.vmf", qvfuzz::textOf(data, size));
  qvfuzz::writePrefsFile("Vehicles/Fuzz.ice", kSubclass);
  ICECompiler compiler;
  std::string errors;
  if (compiler.compile("Vehicles/Fuzz.ice", errors)) qvfuzz::reachedReader();
  return 0;
}
