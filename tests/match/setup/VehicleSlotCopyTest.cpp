// A tutorial vehicle stepped to in a slot is loaded as a copy of the user's
// own, and the slot's choice follows the copy.
#include "ScenarioFixture.h"
#include "event/EventTypes.h"
#include "graphics/StructureBank.h"
#include "match/MatchSetup.h"
#include "match/VehicleSlot.h"
#include "wiring/AttachPointSet.h"
#include "world/PhysicsData.h"
#include "world/WorldVehicleMachineInfo.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

const char* const kCopyChassisModel = "models/copy-chassis.cob";

// A chassis in the test's game folder, the user u logged in and the slots
// "P 1U+ 1T+": a user slot and a tutorial one.
class SlotCopy : public qvtest::ScenarioTest {
protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    WorldVehicleMachineInfo::install();
    installMatchSetup();
    chassisGrid.addAttachPoints(AttachPointSet(0.3f, 0.2f, math::Point(0.0f, 0.0f, 0.1f)));
    StructureBank::getInstance()->addTestPhysicsData(kCopyChassisModel, &chassisGrid);
    ASSERT_FALSE(folder.compile("Include/CopyChassis.ice",
                                std::string("class CopyChassis extends Chassis\n  function getModelName() as string\n"
                                            "    getModelName = \"") +
                                    kCopyChassisModel + "\"\n  end function\nend class\n")
                     .empty());
    qvtest::writeFile(folder.path() + "/text/codegen.mac", qvtest::readFile(QV_CODEGEN_TEMPLATE));
    ASSERT_TRUE(users().login("u"));
    std::filesystem::create_directories(folder.path() + "/Vehicles/u");
    user = addSlot(1, 1);
    tutorial = addSlot(1, 2);
    ASSERT_TRUE(match().initSlotsFromString("P 1U+ 1T+"));
    queuedEvents();
  }
  void TearDown() override {
    StructureBank::getInstance()->clearTestPhysicsData();
    uninstallMatchSetup();
    ScenarioTest::TearDown();
  }
  PhysicsData chassisGrid;
  VehicleSlot* user = nullptr;
  VehicleSlot* tutorial = nullptr;
};

TEST_F(SlotCopy, ATutorialChoiceBecomesACopyOfTheUsersOwn) {
  // A vehicle with a wiring document: a new one on the chassis, compiled.
  ASSERT_TRUE(match().selectSlot(1, 1));
  ASSERT_TRUE(match().loadSlot("Include/CopyChassis.vmf", kVehicleUser));
  ASSERT_TRUE(match().compileAllSlots());
  const std::string lesson = match().getSlotVMFPath(1, 1);
  ASSERT_FALSE(lesson.empty());
  tutorial->clearChoices();
  tutorial->addChoice(kVehicleUser, "", false);
  tutorial->addChoice(kVehicleTutorial, lesson, false);
  Event next(EvMajorChange, tutorial->getNextButton().getName(), tutorial->getName());
  tutorial->handleEvent(next);
  ASSERT_EQ(tutorial->getCurrentChoiceIndex(), 1);
  const VehicleChoice* choice = tutorial->getCurrentChoice();
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->kind, kVehicleUser);
  EXPECT_NE(choice->name, lesson);
  EXPECT_EQ(choice->name, match().getSlotVMFPath(1, 2));
  EXPECT_NE(tutorial->getContainedSlot().currentFlyoverText().find("(user)"), std::string::npos);
  EXPECT_FALSE(match().isSlotEmpty(1, 2));
}

}  // namespace
