#include "ScenarioFixture.h"
#include "event/EventTypes.h"
#include "graphics/StructureBank.h"
#include "match/MatchSetup.h"
#include "match/MatchWorld.h"
#include "support/LogCapture.h"
#include "util/ConsoleCommand.h"
#include "util/MessageCatalogue.h"
#include "support/ChildProcess.h"
#include "support/FileFaults.h"
#include "support/TestHome.h"
#include "wiring/AttachPointSet.h"
#include "PrototypeTable.h"
#include "world/PhysicsData.h"
#include "world/WorldVehicleMachineInfo.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

namespace {

using qvtest::LogCapture;

const char* const kChassisModel = "models/test-chassis.cob";

std::string chassisSource(const std::string& name) {
  return "class " + name + " extends Chassis\n  function getModelName() as string\n    getModelName = \"" +
         kChassisModel + "\"\n  end function\nend class\n";
}

// A vehicle class without a wiring document.
std::string vehicleSource(const std::string& name, const std::string& chassis, const std::string& components) {
  return "class " + name + "\n  private system as VehicleSystemObject\n  private c as " + chassis +
         "\n  private sub init(s as VehicleSystemObject)\n    system = s\n  end sub\n"
         "  function getChassisName() as string\n    getChassisName = \"" +
         chassis + "\"\n  end function\n  function specifyComponents() as string\n    specifyComponents = \"" +
         components + "\"\n  end function\nend class\n";
}

// Vehicle classes and a chassis in the test's game folder, the catalogue's
// Radar, the user u logged in and two slots of team 1.
class Loading : public qvtest::ScenarioTest {
protected:
  // The match's readiness checked in a child process whose files may grow to
  // at most limit bytes: "ready|the ready failure|the console lines|".
  static qvtest::ChildResult readinessUnderFileLimit(size_t limit) {
    return qvtest::runInChild([limit] {
      std::istringstream messages("CANTSAVEVEHICLE=%name% not saved: %reason%\n");
      MessageCatalogue::process().read(messages);
      qvtest::limitFileSizeForNow(limit);
      const int32_t ready = match().matchDefinitelyReady();
      qvtest::liftFileSizeLimit();
      std::string shown;
      for (const Event& event : queuedEvents()) {
        if (event.type == EvDoDisplayConsoleString) shown += event.s + "|";
      }
      std::printf("%d|%s|%s", ready, match().readyFailure().c_str(), shown.c_str());
      return 0;
    });
  }

  void SetUp() override {
    ScenarioTest::SetUp();
    WorldVehicleMachineInfo::install();
    installMatchSetup();
    catalog.addPhysical("Radar", 0.05f, 0.05f, "", "", 120).setPointCost(35);
    chassisGrid.addAttachPoints(AttachPointSet(0.3f, 0.2f, math::Point(0.0f, 0.0f, 0.1f)));
    StructureBank::getInstance()->addTestPhysicsData(kChassisModel, &chassisGrid);
    ASSERT_FALSE(folder.compile("Include/aChassisb.ice", chassisSource("aChassisb")).empty());
    ASSERT_FALSE(folder.compile("Vehicles/Stock.ice", vehicleSource("Stock", "aChassisb", "Radar Ghost")).empty());
    qvtest::writeFile(folder.path() + "/text/codegen.mac", qvtest::readFile(QV_CODEGEN_TEMPLATE));
    ASSERT_TRUE(users().login("u"));
    std::filesystem::create_directories(folder.path() + "/Vehicles/u");
    addLabelledSlot(1, 1);
    addLabelledSlot(1, 2);
    ASSERT_TRUE(match().initSlotsFromString("P 1U+ 1U+"));
    PointWeightManager::getInstance()->setLimits(100, 1000);
    EventDispatcher::addHandler(PointWeightManager::getInstance(), EventDispatcher::kPriorityScreens);
    queuedEvents();
  }
  void TearDown() override {
    EventDispatcher::removeHandler(PointWeightManager::getInstance());
    delete PointWeightManager::getInstance();
    StructureBank::getInstance()->clearTestPhysicsData();
    uninstallMatchSetup();
    ScenarioTest::TearDown();
  }
  qvtest::PrototypeTable catalog;
  PhysicsData chassisGrid;
};

TEST_F(Loading, AChassisBecomesANewVehicleOfTheUser) {
  ASSERT_TRUE(match().loadSlot("Include/aChassisb.vmf", kVehicleUnofficial));
  const MatchSlot& slot = *match().currentSlot();
  EXPECT_TRUE(slot.loaded);
  EXPECT_TRUE(slot.hasWiring);
  EXPECT_EQ(match().getCurrentVehicleName(), "u_ab");
  EXPECT_EQ(match().getSlotExtends(1, 1), "aChassisb");
  EXPECT_EQ(match().getCurrentVehicleDescription(), "Created by u, based on aChassisb.");
  EXPECT_EQ(slot.chassisModel, kChassisModel);
  EXPECT_EQ(match().getCurrentCSSWS()->getChassisModel(), kChassisModel);
  EXPECT_EQ(match().getCurrentCSSWS()->getGridList().size(), chassisGrid.getAPGridList().size());
  EXPECT_GT(match().getCurrentCSSWS()->getGridList().size(), 0);
  std::vector<Event> events = queuedEvents();
  ASSERT_EQ(types(events), std::vector<int>{EvVehicleCreatedUI});
  EXPECT_EQ(events[0].s, "aChassisb");
}

TEST_F(Loading, TheCommandSaysWhenAChassisBecomesANewVehicle) {
  EXPECT_EQ(ConsoleCommand::execute("loadvehicle", {"loadvehicle", "1", "1", "Include/aChassisb.vmf"}),
            "Vehicle Include/aChassisb.vmf loaded into team 1, slot 1: a chassis, as a new vehicle, u_ab; its files "
            "are written when it is built\n");
  EXPECT_EQ(ConsoleCommand::execute("loadvehicle", {"loadvehicle", "1", "2", "Vehicles/Stock.vmf"}),
            "Vehicle Vehicles/Stock.vmf loaded into team 1, slot 2\n");
}

TEST_F(Loading, AStoredVehicleWithoutDocumentCountsTheComponentsTheCatalogueKnows) {
  LogCapture log("ew");
  ASSERT_TRUE(match().loadSlot("Vehicles/Stock.vmf", kVehicleOfficial));
  EXPECT_FALSE(match().currentSlot()->hasWiring);
  EXPECT_EQ(match().getCurrentSlotType(), kVehicleOfficial);
  EXPECT_EQ(match().getCurrentVMFPath(), "Vehicles/Stock.vmf");
  EXPECT_EQ(match().getCurrentPointTotal(), 35);
  EXPECT_EQ(match().getCurrentWeightTotal(), 120);
  EXPECT_TRUE(log.contains("): can't find component Ghost")) << log.text();
  EXPECT_EQ(types(queuedEvents()), std::vector<int>{EvVehicleLoadedUI});
  PointWeightManager::getInstance()->updateSlotLabels();
  EXPECT_EQ(label("P_SlotPointWeight_1_1")->getText(), "P:35 W:120");

  // Into a tutorial slot it would have to be copied, which needs a document.
  match().selectSlot(1, 2);
  log.clear();
  EXPECT_FALSE(match().loadSlot("Vehicles/Stock.vmf", kVehicleTutorial));
  EXPECT_TRUE(log.contains("MatchMaker::loadSlot(Vehicles/Stock.vmf): Can't copy/rename without wst file.\n"));
  EXPECT_TRUE(match().isSlotEmpty(1, 2));

  log.clear();
  EXPECT_FALSE(match().loadSlot("Vehicles/Missing.vmf", kVehicleUnofficial));
  EXPECT_TRUE(log.contains("MatchMaker::loadSlot(Vehicles/Missing.vmf): Vehicle couldn't be loaded.\n"));
}

TEST_F(Loading, AVehicleInUseIsCopiedAsTheUsersOwn) {
  ASSERT_TRUE(match().loadSlot("Include/aChassisb.vmf", kVehicleUnofficial));
  ASSERT_TRUE(match().compileAllSlots());
  ASSERT_EQ(match().getCurrentVMFPath(), "Vehicles/u/u_ab.vmf");
  match().selectSlot(1, 2);
  ASSERT_TRUE(match().loadSlot("Vehicles/u/u_ab.vmf", kVehicleUnofficial));
  EXPECT_EQ(match().getCurrentSlotType(), kVehicleUser);
  EXPECT_NE(match().getCurrentVehicleName(), "u_ab");
  EXPECT_EQ(match().getCurrentVehicleName(), "u_ab1");
  EXPECT_EQ(match().getCurrentVMFPath(), "Vehicles/u/" + match().getCurrentVehicleName() + ".vmf");
  EXPECT_EQ(match().currentSlot()->vehicleSlot->getVehicleName(), match().getCurrentVehicleName());
  EXPECT_TRUE(qvtest::fileExists(folder.path() + "/" + match().getCurrentVMFPath()));
}

// A stored vehicle loaded into a slot is as its document says: the start
// of a match does not build it again while its class is current.
TEST_F(Loading, AStoredVehicleWithACurrentClassIsNotCompiledAgain) {
  ASSERT_TRUE(match().loadSlot("Include/aChassisb.vmf", kVehicleUnofficial));
  ASSERT_TRUE(match().compileAllSlots());
  match().clearAllSlots();
  match().selectSlot(1, 1);
  ASSERT_TRUE(match().loadSlot("Vehicles/u/u_ab.vmf", kVehicleUnofficial));
  EXPECT_FALSE(match().currentSlot()->getWiringState().isDirty());
  queuedEvents();
  ASSERT_TRUE(match().compileAllSlots());
  for (const Event& event : queuedEvents()) EXPECT_NE(event.type, EvVehicleCompiled);
  EXPECT_EQ(match().getSlots()[0].vmfPath, "Vehicles/u/u_ab.vmf");
}

TEST_F(Loading, AFailedCopyClearsTheSlot) {
  ASSERT_TRUE(match().loadSlot("Include/aChassisb.vmf", kVehicleUnofficial));
  ASSERT_TRUE(match().compileAllSlots());
  match().selectSlot(1, 2);
  // The copy's document cannot be written.
  std::filesystem::create_directories(folder.path() + "/Vehicles/u/u_ab1.wst");
  LogCapture log;
  EXPECT_FALSE(match().loadSlot("Vehicles/u/u_ab.vmf", kVehicleTutorial));
  EXPECT_TRUE(log.contains("MatchMaker::loadSlot(Vehicles/u/u_ab.vmf): Couldn't copy the vehicle, slot cleared.\n"))
      << log.text();
  EXPECT_TRUE(match().isSlotEmpty(1, 2));
  EXPECT_FALSE(match().slotHasWiring(1, 2));
}

// A scenario is loaded as far as readiness is concerned.
class ArenaWorld : public MatchWorld {
public:
  ArenaWorld() : mPrevious(install(this)) {}
  ~ArenaWorld() override { install(mPrevious); }
  bool hasArena() override { return true; }

private:
  MatchWorld* mPrevious;
};

// A bare chassis loaded again takes the vehicle it made before while that is
// still as it was made, and only then: no three more files per match.
TEST_F(Loading, ABareChassisTakesTheBareVehicleItMadeBefore) {
  const std::string vehicles = folder.path() + "/Vehicles/u";
  ASSERT_TRUE(match().loadSlot("Include/aChassisb.vmf", kVehicleUnofficial));
  ASSERT_TRUE(match().compileAllSlots());
  const std::vector<std::string> made = qvtest::listDir(vehicles);
  for (int again = 0; again < 3; ++again) {
    match().clearAllSlots();
    match().selectSlot(1, 1);
    ASSERT_TRUE(match().loadSlot("Include/aChassisb.vmf", kVehicleUnofficial));
    EXPECT_EQ(match().getCurrentVehicleName(), "u_ab");
    EXPECT_TRUE(match().reusedBareVehicle());
    ASSERT_TRUE(match().compileAllSlots());
  }
  EXPECT_EQ(qvtest::listDir(vehicles), made);
  match().clearAllSlots();
  EXPECT_EQ(ConsoleCommand::execute("loadvehicle", {"loadvehicle", "1", "1", "Include/aChassisb.vmf"}),
            "Vehicle Include/aChassisb.vmf loaded into team 1, slot 1: a chassis, as the vehicle it made before, u_ab; "
            "its files are written when it is built\n");

  // Held by the other slot, it is not taken twice.
  match().selectSlot(1, 2);
  ASSERT_TRUE(match().loadSlot("Include/aChassisb.vmf", kVehicleUnofficial));
  EXPECT_EQ(match().getCurrentVehicleName(), "u_ab1");

  // Changed by the player, it is theirs: the chassis makes a new one.
  match().clearAllSlots();
  match().selectSlot(1, 1);
  ASSERT_TRUE(match().loadSlot("Vehicles/u/u_ab.vmf", kVehicleUnofficial));
  match().currentSlot()->getWiringState().setDescription("My own");
  ASSERT_TRUE(match().compileAllSlots());
  match().clearAllSlots();
  match().selectSlot(1, 1);
  ASSERT_TRUE(match().loadSlot("Include/aChassisb.vmf", kVehicleUnofficial));
  EXPECT_FALSE(match().reusedBareVehicle());
  EXPECT_EQ(match().getCurrentVehicleDescription(), "Created by u, based on aChassisb.");
}

// A vehicle the system would not save is named on the console line with the
// system's reason, and readiness hands the same line on (the Go button's).
TEST_F(Loading, AVehicleThatCannotBeSavedIsToldByNameWithTheReason) {
  ArenaWorld world;
  ASSERT_TRUE(match().loadSlot("Include/aChassisb.vmf", kVehicleUnofficial));
  match().selectSlot(1, 2);
  ASSERT_TRUE(match().loadSlot("Vehicles/Stock.vmf", kVehicleUnofficial));
  queuedEvents();
  const qvtest::ChildResult child = readinessUnderFileLimit(16);
  EXPECT_EQ(child.out, "2|u_ab not saved: File too large|u_ab not saved: File too large\n|") << child.err;
  EXPECT_FALSE(qvtest::fileExists(folder.path() + "/Vehicles/u/u_ab.wst"));
}

// A class file the system would not write fails the save as the document's
// does: the line names the vehicle and the system's reason, and the class
// saved before is kept whole.
TEST_F(Loading, AVehicleWhoseClassFileCannotBeWrittenIsToldByNameWithTheReason) {
  ArenaWorld world;
  ASSERT_TRUE(match().loadSlot("Include/aChassisb.vmf", kVehicleUnofficial));
  match().selectSlot(1, 2);
  ASSERT_TRUE(match().loadSlot("Vehicles/Stock.vmf", kVehicleUnofficial));
  ASSERT_EQ(match().matchDefinitelyReady(), 0);
  const std::string base = folder.path() + "/Vehicles/u/u_ab";
  const std::string oldClass = qvtest::readFile(base + ".vmf");
  const size_t sourceSizes =
      std::max(qvtest::readFile(base + ".wst").size(), qvtest::readFile(base + ".ice").size());
  // Room for the document and the source, changed by a few letters, not for the class.
  const size_t limit = sourceSizes + 64;
  ASSERT_GT(oldClass.size(), limit);
  match().findSlot(1, 1)->getWiringState().setDescription("Changed");
  queuedEvents();
  const qvtest::ChildResult child = readinessUnderFileLimit(limit);
  EXPECT_EQ(child.out, "2|u_ab not saved: File too large|u_ab not saved: File too large\n|") << child.err;
  EXPECT_NE(qvtest::readFile(base + ".wst").find("Changed"), std::string::npos);
  EXPECT_EQ(qvtest::readFile(base + ".vmf"), oldClass);
  EXPECT_EQ(qvtest::listDir(folder.path() + "/Vehicles/u").size(), 3u);  // no temporary file
}

TEST_F(Loading, AVehicleThatDoesNotCompileFailsTheDefiniteReadiness) {
  ArenaWorld world;
  ASSERT_TRUE(match().loadSlot("Include/aChassisb.vmf", kVehicleUnofficial));
  match().selectSlot(1, 2);
  ASSERT_TRUE(match().loadSlot("Vehicles/Stock.vmf", kVehicleUnofficial));
  EXPECT_EQ(match().checkReady(), 0);
  // The chassis the new vehicle names is no class name: its source cannot
  // be made.
  match().findSlot(1, 1)->getWiringState().setExtends("no chassis");
  queuedEvents();
  EXPECT_EQ(match().matchDefinitelyReady(), 2);
  const std::vector<Event> events = queuedEvents();
  int shown = 0;
  for (const Event& event : events) {
    if (event.type != EvDoDisplayConsoleString) continue;
    ++shown;
    EXPECT_FALSE(event.s.empty());
  }
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(match().getSlots()[0].vmfPath, "Include/aChassisb.vmf");
}

TEST_F(Loading, AScenarioVehicleIsFoundBesideTheScenarioFirst) {
  // The scenario's folder is asked first: the file of the same name in the
  // shared folder is never read.
  qvtest::writeFile(folder.path() + "/Scenarios/Vehicles/Bot.vmf", "not a class");
  ASSERT_FALSE(folder.compile("Tests/Bot.ice", vehicleSource("Bot", "aChassisb", "Radar")).empty());
  ASSERT_FALSE(folder.compile("Scenarios/Vehicles/Bot2.ice", vehicleSource("Bot2", "aChassisb", "")).empty());
  match().setScenarioPath("Tests/sc.vmf");
  ASSERT_TRUE(match().loadAIVehicle("Bot.vmf", kVehicleOfficial));
  EXPECT_EQ(match().getCurrentVMFPath(), "Tests/Bot.vmf");
  EXPECT_FALSE(match().currentSlot()->hasWiring);
  EXPECT_EQ(match().getCurrentPointTotal(), 35);
  match().selectSlot(1, 2);
  ASSERT_TRUE(match().loadAIVehicle("Bot2.vmf", kVehicleOfficial));
  EXPECT_EQ(match().getCurrentVMFPath(), "Scenarios/Vehicles/Bot2.vmf");
  LogCapture log;
  EXPECT_FALSE(match().loadAIVehicle("Nobody.vmf", kVehicleOfficial));
  EXPECT_TRUE(log.contains("Can't open VMF file for AI vehicle Nobody.vmf"));
  // An AI vehicle is never compiled, so it never fails the compile.
  EXPECT_TRUE(match().compileAllSlots());
}

}  // namespace
