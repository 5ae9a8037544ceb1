// The model viewer's set-up file (text/viewer.setup): every line run as the
// viewer's start-up runs it, a "skybox" line loading its model as the sky.

#include "FuzzSupport.h"

#include "app/ViewerSetup.h"
#include "util/NamedValueTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  // What start-up sets before a model is read: no GL context yet.
  static const bool flags = [] {
    namedFlags().set("haveOpenGLContext", false);
    return true;
  }();
  (void)flags;
  qvfuzz::writeScratchFile("data/text/fuzz.setup", data, size);
  if (runSetupFile("text/fuzz.setup")) qvfuzz::reachedReader();
  return 0;
}
