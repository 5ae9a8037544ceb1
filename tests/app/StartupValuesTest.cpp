/*
 * Checks the values entered into the named tables for flags, texts, numbers and counts at start,
 * and the version text that is stored and logged; the tables are reached through global functions
 * and outlive a single test, so each test first calls the function that enters what it reads.
 */
#include "app/StartupValues.h"
#include "support/LogCapture.h"
#include "util/NamedValueTable.h"

#include <gtest/gtest.h>

TEST(StartupValues, DebugFlagsAndValuesAreEntered) {
  registerDebugFlags();
  const char* const on[] = {"drawAlphaGeometry", "allowFreeLook", "useGLScissor"};
  const char* const off[] = {"fillClipVolumes",   "drawClipVolumes",   "drawLightPositions", "drawDebugHUD",
                             "drawExtendedHUD",   "drawButtonBorders", "drawFontBG",         "arenaSorting",
                             "haveOpenGLContext", "vorpPhysicsTest",   "outputObjects",      "computeOverdraw",
                             "logEvents",         "showComponentInfo", "returnOnEndScenario", "authorizeAll",
                             "areLoading",        "fullscreen",        "showMouseCoords"};
  for (const char* name : on) EXPECT_TRUE(namedFlags().get(name)) << name;
  for (const char* name : off) EXPECT_FALSE(namedFlags().get(name)) << name;
  EXPECT_EQ(namedFlags().find("freezeCam"), nullptr);  // entered by its first writer
  EXPECT_EQ(namedTexts().get("drawOverlayText"), "");
  EXPECT_EQ(namedTexts().get("homeDirectory"), "");
  EXPECT_EQ(namedNumbers().get("overdraw"), -1.0f);
  EXPECT_EQ(namedCounts().get("MemSnapshotFrames"), 0);

  // Entering them again resets them to their start values.
  namedFlags().set("outputObjects", true);
  // The flag was just set to true, so the check below passes only if a second call overwrites an
  // entry that already exists.
  registerDebugFlags();
  EXPECT_FALSE(namedFlags().get("outputObjects"));
}

TEST(StartupValues, VersionIsStoredAndLoggedUnderW) {
  {
    qvtest::LogCapture log("ew");
    storeVersionString();
    EXPECT_EQ(log.text(), "Version string: 'test'\n");
  }
  EXPECT_EQ(namedTexts().get("version"), "test");
  // The same call under a capture for "e" alone yields no text, which shows that the line belongs
  // to "w" and not to the errors.
  qvtest::LogCapture quiet("e");
  storeVersionString();
  EXPECT_EQ(quiet.text(), "");
}
