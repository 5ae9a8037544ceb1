// Camera rail files (<scenario>.rail): read by the railer as the game reads
// a scenario's rail, as a game file of the program directory, then both of
// its curves evaluated at every keyframe and between them, as playback
// does, open and looping.

#include "FuzzSupport.h"

#include "graphics/CameraRailer.h"
#include "graphics/curves/CatmullRom.h"

#include <initializer_list>

namespace {

void evaluateAlong(const CatmullRom& curve) {
  const int count = curve.getNumPoints();
  for (int i = 0; i < count; ++i) {
    const float t = curve.getTime(i);
    if (curve.isOnCurve(t)) curve.evaluate(t);
    if (i + 1 < count) {
      const float middle = t + (curve.getTime(i + 1) - t) * 0.5f;
      if (curve.isOnCurve(middle)) curve.evaluate(middle);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  qvfuzz::writeScratchFile("data/Scenarios/fuzz.rail", data, size);
  CameraRailer railer;
  if (!railer.loadRail("Scenarios/fuzz.rail")) return 0;
  qvfuzz::reachedReader();
  for (bool looping : {false, true}) {
    railer.setLooping(looping);
    evaluateAlong(railer.getPositionCurve());
    evaluateAlong(railer.getOrientationCurve());
  }
  return 0;
}
