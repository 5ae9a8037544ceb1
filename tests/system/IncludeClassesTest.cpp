/*
 * Loads the system classes one by one through the code manager and checks that the Shadow class of
 * each carries the very function table that SystemObject holds under its bit.
 */
#include "ScriptFolder.h"

#include "support/LogCapture.h"
#include "system/SystemObject.h"
#include "util/RCPtr.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmCodeManager.h"

#include <gtest/gtest.h>

#include <string>

TEST(IncludeClasses, EverySystemClassBindsAllItsMethods) {
  qvtest::ScriptFolder folder;
  const char* const classes[] = {
      "ArenaObjectSystemObject", "ComponentSystemObject", "GameSystemSystemObject",
      "LayoutSystemObject",      "LogicalComponentSystemObject", "PhysicalComponentSystemObject",
      "ScenarioSystemObject",    "VehicleSystemObject"};
  // Runs parallel to classes: ArenaObjectSystemObject is looked up under 64, VehicleSystemObject
  // under 4. The loop indexes both arrays up to kTableCount, so a new table needs an entry in
  // each.
  const int bits[] = {64, 32, 8, 2, 128, 256, 16, 4};
  for (int k = 0; k < SystemObject::kTableCount; ++k) {
    qvtest::LogCapture log;
    VmClassID id = kNoClassID;
    ASSERT_EQ(VmCodeManager::getInstance().loadClass(classes[k], id), VmCodeManager::kFound) << classes[k];
    RCPtr<VmCode> code = VmCodeManager::getInstance().getCode(classes[k]);
    ASSERT_TRUE(code);
    const VmClass* shadow = code->getClass(std::string("Shadow") + classes[k], false);
    ASSERT_NE(shadow, nullptr) << classes[k];
    EXPECT_EQ(shadow->getVTable(), SystemObject::getInstance().getFunctionTable(bits[k]));
    EXPECT_FALSE(log.contains("not found in native code")) << log.text();
  }
}
