// A model's animation companion (models/<name>.anim): read as the model
// reader hands it to the keyframe helper of a node, then every animation is
// looked up by name and by number and started.

#include "FuzzSupport.h"

#include "graphics/KeyframeHelper.h"
#include "util/ErrorLog.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  qvfuzz::writeScratchFile("data/models/fuzz.anim", data, size);
  graphics::KeyframeHelper helper;
  if (!helper.importAnims("models/fuzz.anim")) return 0;
  qvfuzz::reachedReader();
  for (int i = -1; i <= helper.getNumAnimations(); ++i) {
    const std::string name = helper.getAnimName(i);
    if (helper.getAnimation(i) == nullptr) continue;
    helper.findAnimation(name);
    helper.playAnimation(name);
  }
  return 0;
}
