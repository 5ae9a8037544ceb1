/*
 * Fills the named value tables with the program's start state. Flag names and values stand in one
 * constant array, which registerDebugFlags copies into the flag table before it enters the texts,
 * the number and the count. The version text comes from vesk_getversion and goes in separately
 * through storeVersionString.
 */
#include "app/StartupValues.h"

#include "util/ErrorLog.h"
#include "util/NamedValueTable.h"
#include "util/linux/vesk_paths.h"

namespace {

struct StartFlag {
  const char* name;
  bool value;
};

// A flag added here needs no other change, because registerDebugFlags loops over the whole array.
// Only drawAlphaGeometry, allowFreeLook and useGLScissor start switched on.
const StartFlag kStartFlags[] = {
    {"fillClipVolumes", false},  {"drawClipVolumes", false},    {"drawLightPositions", false},
    {"drawAlphaGeometry", true}, {"drawDebugHUD", false},       {"drawExtendedHUD", false},
    {"drawButtonBorders", false}, {"drawFontBG", false},        {"arenaSorting", false},
    {"haveOpenGLContext", false}, {"vorpPhysicsTest", false},   {"outputObjects", false},
    {"computeOverdraw", false},  {"logEvents", false},          {"showComponentInfo", false},
    {"returnOnEndScenario", false}, {"authorizeAll", false},    {"allowFreeLook", true},
    {"areLoading", false},       {"fullscreen", false},         {"useGLScissor", true},
    {"showMouseCoords", false},
};

const char* const kStartTexts[] = {"drawOverlayText", "homeDirectory"};
const float kStartOverdraw = -1.0f;
const int32_t kStartMemSnapshotFrames = 0;

}  // namespace

void registerDebugFlags() {
  for (const StartFlag& flag : kStartFlags) namedFlags().set(flag.name, flag.value);
  for (const char* name : kStartTexts) namedTexts().set(name, std::string());
  namedNumbers().set("overdraw", kStartOverdraw);
  namedCounts().set("MemSnapshotFrames", kStartMemSnapshotFrames);
}

void storeVersionString() {
  const std::string version = vesk_getversion();
  if (ErrorLog::isEnabled('w')) ErrorLog::printString("Version string: '" + version + "'");
  namedTexts().set("version", version);
}
