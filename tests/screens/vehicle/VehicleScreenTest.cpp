#include "HoloFixture.h"
#include "ScreenMatch.h"

#include "assets/AssetTree.h"
#include "consoleqv/ConsoleToggler.h"
#include "match/MatchSetup.h"
#include "match/UserRecord.h"
#include "match/VehicleSlot.h"
#include "screens/HoloBoxCreators.h"
#include "construction/VehicleHoloBox.h"
#include "screens/vehicle/VehicleScreenManager.h"
#include "gui/Button.h"
#include "gui/ComponentTree.h"
#include "gui/DropdownList.h"
#include "gui/EditField.h"
#include "gui/Label.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "gui/TextBoxUI.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "system/MatchHost.h"
#include "util/ConsoleCommand.h"
#include "util/MessageCatalogue.h"
#include "util/XMsg.h"

#include <gtest/gtest.h>

#include "util/linux/vesk_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

std::vector<std::string> vehicleScreenLines(const std::vector<Event>& events) {
  std::vector<std::string> lines;
  for (const Event& event : events) {
    if (event.type == EvDoDisplayConsoleString) lines.push_back(event.s);
  }
  return lines;
}

// A text box's text without its soft line breaks.
std::string plain(const std::string& text) {
  std::string kept;
  for (char c : text) {
    if (c != '\r') kept += c;
  }
  return kept;
}

// The vehicle screen's components in a tree of their own, the user "ada"
// logged in, match setup's slots (1, 1) editable (a vehicle with its wiring,
// which the test's game folder can compile) and (1, 2) not.
struct VehicleScreenTest : qvtest::HoloTest {
  void SetUp() override {
    HoloTest::SetUp();
    ComponentTree::resetInstance();
    tree = ComponentTree::getInstance();
    tree->createRoot("Console", true);
    RegionMode& mode = *tree->regionWithName("Console")->getOrCreateMode("VehicleMode");
    vehicles = add(mode, new VehicleHoloBox, "vehicleHB");
    vehicles->setSize(7200.0f, 800.0f);
    add(mode, new DropdownList(2000.0f, 400.0f, 300.0f, 300.0f, 20, 10), "vehicleHBPickRow");
    name = add(mode, new EditField(3000.0f, 300.0f, 20, "", false), "VehicleName");
    description = add(mode, new TextBoxUI(3000.0f, 900.0f, 30, 3, "", false, true), "VehicleDescription");
    for (const char* button : {"ComponentButton", "WiringButton", "DeleteVehicle", "ClearSlot"}) {
      buttons.push_back(add(mode, new Button(button, 5, Color(0, 255, 0), Color(0, 255, 0), Color(0, 255, 0)), button));
    }
    add(mode, new Label("", 5, Color(0, 255, 0)), "ComponentVehicleNameLabel");
    add(mode, new Label("", 5, Color(0, 255, 0)), "WiringVehicleNameLabel");
    editable = add(mode, new VehicleSlot(1, 1), "VS_Slot_1_1");
    fixed = add(mode, new VehicleSlot(1, 2), "VS_Slot_1_2");
    qvtest::ScreenMatch::writeCompiler(gameFiles);
    // The game's messages, whatever an earlier test of the program left.
    gameFiles.write("text/english.txt", qvtest::readFile(qvtest::sourceDir() + "/data/text/english.txt"));
    MessageCatalogue::process().clear();
    ASSERT_TRUE(XMsg::loadMessages());
    ASSERT_TRUE(match.users().login("ada"));
    ASSERT_TRUE(match.maker().initSlotsFromString("VS 1U+ 12U+"));
    fill(1, "Racer", "Fast|and \"red\"", true);
    fill(2, "Other", "", false);
    queuedEvents();
    screen = VehicleScreenManager::getInstance();
    VehicleScreenManager::setTickSource([this] { return ticks; });
  }
  void TearDown() override {
    VehicleScreenManager::setTickSource(nullptr);
    VehicleScreenManager::destroyInstance();
    ComponentTree::resetInstance();
    HoloTest::TearDown();
  }
  template <class T>
  T* add(RegionMode& mode, T* component, const std::string& componentName) {
    component->setName(componentName);
    component->setAlpha(1.0f);
    mode.addComponent(RCPtr<ConsoleComponent>(component));
    return component;
  }
  // Match setup's slot (1, number) holds the vehicle, stored in the user's
  // folder; with its wiring it is the player's to edit.
  void fill(int number, const std::string& vehicle, const std::string& text, bool wiring) {
    MatchSlot* slot = match.maker().findSlot(1, number);
    ASSERT_NE(slot, nullptr);
    slot->loaded = true;
    slot->hasWiring = wiring;
    slot->vmfPath = "Vehicles/ada/" + vehicle + ".vmf";
    slot->getWiringState().resetVehicle("HoverS", vehicle, text);
  }
  std::string slotName(int number) {
    MatchSlot* slot = match.maker().findSlot(1, number);
    return slot != nullptr ? slot->getWiringState().getName() : std::string();
  }
  std::string slotFile(int number) { return match.maker().getSlotVMFPath(1, number); }
  // The events the vehicle screen itself posts on a rename, in order.
  static std::vector<Event> renameEvents(const std::vector<Event>& events) {
    std::vector<Event> kept;
    for (const Event& event : events) {
      if (event.type == EvVehicleRenamedUI || event.type == EvUserVehicleRenamed ||
          event.type == EvDoDisplayConsoleString) {
        kept.push_back(event);
      }
    }
    return kept;
  }
  void handle(Event event) { screen->handleEvent(event); }
  // Delete pressed, and pressed again at once: the vehicle goes.
  void deleteTwice() {
    handle(Event(EvDoDeleteUserVehicle));
    ticks += 100;
    handle(Event(EvDoDeleteUserVehicle));
  }
  Button& deleteButton() { return *buttons[2]; }
  void chooseSlot(const std::string& slot, int team, int number) {
    handle(Event(EvSlotVehicleSelected, slot, "", 0, 0, 0, team * 256 + number));
  }

  qvtest::ScreenMatch match;
  ComponentTree* tree = nullptr;
  VehicleHoloBox* vehicles = nullptr;
  EditField* name = nullptr;
  TextBoxUI* description = nullptr;
  std::vector<Button*> buttons;
  VehicleSlot* editable = nullptr;
  VehicleSlot* fixed = nullptr;
  VehicleScreenManager* screen = nullptr;
  uint32_t ticks = 1000;
};

TEST_F(VehicleScreenTest, ChoosingASlotShowsAndEnablesItsVehicle) {
  handle(Event(EvSlotVehicleSelected, "VS_Slot_1_1", "", 0, 0, 0, 0));
  handle(Event(EvSlotVehicleSelected, "vehicleHB", "", 0, 0, 0, 0x101));
  EXPECT_EQ(screen->getSelectedSlot(), nullptr);
  EXPECT_EQ(name->getText(), "");
  queuedEvents();
  chooseSlot("VS_Slot_1_1", 1, 1);
  EXPECT_EQ(name->getText(), "Racer");
  EXPECT_EQ(plain(description->getText()), "Fast\nand \"red\"\n");
  EXPECT_TRUE(editable->isHighlighted());
  EXPECT_TRUE(screen->isEditable());
  EXPECT_TRUE(buttons[0]->isEnabled());
  EXPECT_TRUE(buttons[1]->isEnabled());
  EXPECT_TRUE(name->isEditable());
  EXPECT_TRUE(description->isEditable());
  EXPECT_EQ(typeNames(queuedEvents()), (std::vector<std::string>{"HBVehicleSelectedUI"}));
  chooseSlot("VS_Slot_1_2", 1, 2);
  EXPECT_FALSE(editable->isHighlighted());
  EXPECT_TRUE(fixed->isHighlighted());
  EXPECT_FALSE(screen->isEditable());
}

TEST_F(VehicleScreenTest, ChoosingABrickShowsItReadOnly) {
  // A user no other test gives vehicles: the asset tree keeps what earlier
  // tests of this program swept.
  vehicles->populateVehicles("carol");
  chooseSlot("VS_Slot_1_1", 1, 1);
  queuedEvents();
  handle(Event(EvMajorChange, "Brick: Vehicles/HoverL.vmf", "", 0, 0, 0, 30, 200.0f, "Hover large\nFloats"));
  EXPECT_EQ(name->getText(), "Hover large");
  EXPECT_EQ(plain(description->getText()), "Floats\n");
  EXPECT_FALSE(screen->isEditable());
  EXPECT_FALSE(buttons[0]->isEnabled());
  EXPECT_FALSE(editable->isHighlighted());
  EXPECT_EQ(screen->getSelectedSlot(), nullptr);
  const std::vector<Event> events = queuedEvents();
  ASSERT_EQ(typeNames(events), (std::vector<std::string>{"SlotVehicleSelectedUI", "HelpSelection"}));
  EXPECT_EQ(events[0].s, "Hover large");
  EXPECT_EQ(events[1].sender, "Vehicle");
  EXPECT_EQ(events[1].s, "Hover large");
}

TEST_F(VehicleScreenTest, RenamingStoresAFreeIdentifier) {
  // A player of this test alone: the game-file index keeps the classes a
  // rename compiles into the player's folder.
  ASSERT_TRUE(match.users().login("adaRenames"));
  chooseSlot("VS_Slot_1_1", 1, 1);
  queuedEvents();
  handle(Event(EvMajorChange, "VehicleName", "", 0, 0, 0, 0, 0.0f, "RACER"));
  EXPECT_EQ(slotName(1), "Racer") << "the same name in another case is no rename";
  handle(Event(EvMajorChange, "VehicleName", "", 0, 0, 0, 0, 0.0f, "chassis"));
  EXPECT_EQ(slotName(1), "chassis1");
  EXPECT_EQ(name->getText(), "chassis1");
  const std::vector<Event> events = renameEvents(queuedEvents());
  ASSERT_EQ(typeNames(events),
            (std::vector<std::string>{"VehicleRenamedUI", "UserVehicleRenamed", "DoDisplayConsoleString"}));
  EXPECT_EQ(events[1].s, "Vehicles/ada/Racer.vmf,chassis1");
  EXPECT_EQ(events[2].s, "The name chassis is taken: the vehicle is kept as chassis1");
  handle(Event(EvMajorChange, "VehicleName", "", 0, 0, 0, 0, 0.0f, "Other"));
  EXPECT_EQ(slotName(1), "Other1");
  // A name that loses characters on its way to a file name says so.
  queuedEvents();
  handle(Event(EvMajorChange, "VehicleName", "", 0, 0, 0, 0, 0.0f, "../evil*name"));
  EXPECT_EQ(slotName(1), "evilname");
  EXPECT_EQ(name->getText(), "evilname");
  const std::vector<Event> reduced = renameEvents(queuedEvents());
  ASSERT_FALSE(reduced.empty());
  EXPECT_EQ(reduced.back().s, "A vehicle name can hold only letters A to Z, digits and _: ../evil*name is kept as evilname");
  // The other slot's name again: the number match setup adds skips the
  // classes the game-file index still lists (this vehicle was Other1).
  const std::string freeName = match.maker().makeUniqueVehicleName(VehicleScreenManager::kReservedName, "Other");
  ASSERT_NE(freeName, "Other");
  handle(Event(EvMajorChange, "VehicleName", "", 0, 0, 0, 0, 0.0f, "Other"));
  EXPECT_EQ(slotName(1), freeName);
  // A name that is no identifier at all changes nothing.
  handle(Event(EvMajorChange, "VehicleName", "", 0, 0, 0, 0, 0.0f, "../"));
  EXPECT_EQ(slotName(1), freeName);
  EXPECT_EQ(name->getText(), freeName);
  // A name longer than the field shows is refused, and the console line
  // says why; one of exactly that length is taken.
  queuedEvents();
  handle(Event(EvMajorChange, "VehicleName", "", 0, 0, 0, 0, 0.0f, std::string(21, 'L')));
  EXPECT_EQ(slotName(1), freeName);
  EXPECT_EQ(name->getText(), freeName);
  const std::vector<Event> refused = renameEvents(queuedEvents());
  ASSERT_EQ(typeNames(refused), std::vector<std::string>{"DoDisplayConsoleString"});
  EXPECT_NE(refused[0].s.find(std::string(21, 'L')), std::string::npos) << refused[0].s;
  EXPECT_NE(refused[0].s.find("20"), std::string::npos) << refused[0].s;
  handle(Event(EvMajorChange, "VehicleName", "", 0, 0, 0, 0, 0.0f, std::string(20, 'L')));
  EXPECT_EQ(slotName(1), std::string(20, 'L'));
  // The description: '|' for line breaks, apostrophes for quotes.
  description->setText("one\r\ntwo \"x\"");
  handle(Event(EvMajorChange, "VehicleDescription"));
  EXPECT_EQ(match.maker().getCurrentVehicleDescription(), "one|two 'x'|");
}

// The name field holds a vehicle name's rule as the player types: an
// accented letter and a 21st character are refused there, each said once.
TEST_F(VehicleScreenTest, TheNameFieldRefusesWhatANameCannotHoldAsItIsTyped) {
  ASSERT_TRUE(match.users().login("adaTypes"));
  chooseSlot("VS_Slot_1_1", 1, 1);
  name->setText(std::string(18, 'Z'));
  name->takeFocus();
  name->getPeer().setCursor(0, 18);
  queuedEvents();
  std::vector<std::string> said;
  for (const char* typed : {"\xeb", "a", "\xeb", "b", "c", "d"}) {
    Event typedKey(EvKeyPress);
    typedKey.i = static_cast<unsigned char>(typed[0]);
    typedKey.s = typed;
    name->handleComponentEvent(typedKey);
    for (const Event& event : queuedEvents()) {
      if (event.type == EvKeyIgnoredUI) handle(event);
    }
    for (const Event& event : queuedEvents()) {
      if (event.type == EvDoDisplayConsoleString) said.push_back(event.s);
    }
  }
  EXPECT_EQ(name->getText(), std::string(18, 'Z') + "ab");
  EXPECT_EQ(said, (std::vector<std::string>{"A vehicle name can hold only letters A to Z, digits and _",
                                            "A vehicle name has at most 20 characters"}));
}

// The files of a stored vehicle lie in the game folder, where the game
// wrote and reads them.
TEST_F(VehicleScreenTest, DeletingRemovesTheVehiclesFilesEmptiesItsSlotAndSaysSo) {
  for (const char* extension : {".wst", ".ice"}) gameFiles.write(std::string("Vehicles/ada/R1C00") + extension, "");
  qvtest::BrickClasses::writeAs(gameFiles, "R1C00", "Vehicles/ada/R1C00.vmf");
  match.maker().findSlot(1, 1)->vmfPath = "Vehicles/ada/R1C00.vmf";
  AssetTree::getInstance()->sweepDirectory("Vehicles/ada");
  vehicles->populateVehicles("ada");
  ASSERT_EQ(vehicles->getDisplayedBricks().size(), 2);
  // On the chassis row Delete is off, saying why, and deletes nothing.
  vehicles->select(0, 0, false);
  handle(Event(EvMouseMoveFlyover));
  EXPECT_FALSE(deleteButton().isEnabled());
  EXPECT_EQ(deleteButton().getQuickHelp(), VehicleScreenManager::kNothingToDeleteHelp);
  handle(Event(EvDoDeleteUserVehicle));
  EXPECT_EQ(vehicles->getDisplayedBricks().size(), 2);
  queuedEvents();
  // On the player's vehicle it is on and asks first; a second press too
  // late asks again, one in time deletes.
  vehicles->select(0, 1, false);
  handle(Event(EvMouseMoveFlyover));
  EXPECT_TRUE(deleteButton().isEnabled());
  EXPECT_EQ(deleteButton().getQuickHelp(), VehicleScreenManager::kDeleteHelp);
  const std::string asked = "Delete the vehicle R1C00 for good? Press Delete again within 5 seconds";
  for (const uint32_t later : {0u, VehicleScreenManager::kDeleteConfirmMs + 1}) {
    ticks += later;
    handle(Event(EvDoDeleteUserVehicle));
    EXPECT_EQ(vehicles->getDisplayedBricks().size(), 2) << later;
    EXPECT_EQ(vehicleScreenLines(queuedEvents()), std::vector<std::string>{asked}) << later;
  }
  ticks += VehicleScreenManager::kDeleteConfirmMs;
  handle(Event(EvDoDeleteUserVehicle));
  EXPECT_EQ(vehicles->getDisplayedBricks().size(), 1);
  struct stat info;
  for (const char* extension : {".vmf", ".wst", ".ice"}) {
    EXPECT_NE(::stat((gameFiles.path() + "/Vehicles/ada/R1C00" + extension).c_str(), &info), 0) << extension;
  }
  // The slot that held it is empty, and the player is told.
  EXPECT_TRUE(match.maker().isSlotEmpty(1, 1));
  EXPECT_EQ(slotFile(1), "");
  const std::vector<Event> told = queuedEvents();
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back().type, EvDoDisplayConsoleString);
  EXPECT_EQ(told.back().s, "The vehicle R1C00 is deleted, and the slot that held it is empty");
  // A vehicle no slot holds.
  qvtest::BrickClasses::writeAs(gameFiles, "R1C01", "Vehicles/ada/R1C01.vmf");
  AssetTree::getInstance()->sweepDirectory("Vehicles/ada");
  vehicles->populateVehicles("ada");
  vehicles->select(0, 1, false);
  deleteTwice();
  EXPECT_EQ(queuedEvents().back().s,
            "The vehicle R1C01 is deleted: its wiring, its source and its compiled class are gone");
}

TEST_F(VehicleScreenTest, AVehicleThatCannotBeDeletedStaysListedAndThePlayerIsToldWhy) {
  qvtest::BrickClasses::writeAs(gameFiles, "R1C00", "Vehicles/ada/R1C00.vmf");
  gameFiles.write("Vehicles/ada/R1C00.wst", "");
  for (const std::string& folder :
       {gameFiles.path(), gameFiles.path() + "/Vehicles", gameFiles.path() + "/Vehicles/ada"}) {
    ::chmod(folder.c_str(), 0755);
  }
  match.maker().findSlot(1, 1)->vmfPath = "Vehicles/ada/R1C00.vmf";
  AssetTree::getInstance()->sweepDirectory("Vehicles/ada");
  vehicles->populateVehicles("ada");
  vehicles->select(0, 1, false);
  queuedEvents();
  // A folder the game may not write to (also for root: the child gives up
  // its rights).
  const qvtest::ChildResult child = qvtest::runInChild([&] {
    if (::geteuid() == 0 && ::setuid(65534) != 0) return 3;
    deleteTwice();
    const std::vector<Event> told = queuedEvents();
    const bool said = !told.empty() && told.back().s ==
                                           "The vehicle R1C00 could not be deleted (Vehicles/ada/R1C00.vmf: Permission "
                                           "denied); it is kept";
    const bool listed = vehicles->getDisplayedBricks().size() == 2;
    const bool slotKept = slotFile(1) == "Vehicles/ada/R1C00.vmf";
    return (said ? 0 : 1) | (listed ? 0 : 2) | (slotKept ? 0 : 4);
  });
  EXPECT_EQ(child.status, 0) << child.err;
  struct stat info;
  EXPECT_EQ(::stat((gameFiles.path() + "/Vehicles/ada/R1C00.wst").c_str(), &info), 0);
}

TEST_F(VehicleScreenTest, DeletingRefusesPathsOutsideTheUsersFolder) {
  for (const std::string selected : {"Brick: Vehicles/other/x.vmf", "Brick: x", "Vehicles/ada/x.vmf",
                                     "Brick: Vehicles/ada/../bob/x.vmf", "Brick: Vehicles/ada/x.wst"}) {
    vehicles->populateVehicles("nobody");
    RCPtr<qvtest::FakeBrick> stray(new qvtest::FakeBrick("x", true, HoloBrick::Kind::Vehicle));
    stray->setName(selected);
    HoloBox::BrickRow row{RCPtr<HoloBrick>(stray.get())};
    const_cast<HoloBox::Rows&>(vehicles->getRows()).append("Misc", row);
    vehicles->filterLegalItems();
    vehicles->select(-1, -1, false);
    vehicles->select(0, 1, false);
    queuedEvents();
    qvtest::LogCapture log;
    handle(Event(EvDoDeleteUserVehicle));
    EXPECT_TRUE(log.contains("VehicleScreenManager: will not delete '" + selected + "'.\n")) << selected;
    EXPECT_EQ(vehicles->getDisplayedBricks().size(), 2) << selected;
  }
}

TEST_F(VehicleScreenTest, ClearingModesAndLogins) {
  chooseSlot("VS_Slot_1_1", 1, 1);
  handle(Event(EvDoClearVehicleSlot));
  EXPECT_TRUE(match.maker().isSlotEmpty(1, 1));
  EXPECT_FALSE(match.maker().isSlotTemporarilyCleared()) << "the clearing is confirmed";
  EXPECT_EQ(name->getText(), "");
  EXPECT_FALSE(screen->isEditable());
  // Without a current slot nothing is cleared.
  match.maker().removeAllSlots();
  handle(Event(EvDoClearVehicleSlot));
  EXPECT_FALSE(match.maker().isSlotTemporarilyCleared());
  // The slots again; entering the screen (its name as the layout has it)
  // compiles them, into the folder of a player of this test alone.
  ASSERT_TRUE(match.users().login("adaClears"));
  ASSERT_TRUE(match.maker().initSlotsFromString("VS 1U+ 12U+"));
  fill(1, "Racer", "", true);
  const std::string built = gameFiles.path() + "/Vehicles/adaClears/Racer.vmf";
  handle(Event(EvSetConsoleMode, "", "", 0, 0, 0, 0, 0.0f, "vehiclemode"));
  EXPECT_FALSE(qvtest::fileExists(built));
  handle(Event(EvSetConsoleMode, "", "", 0, 0, 0, 0, 0.0f, "VehicleMode"));
  EXPECT_TRUE(qvtest::fileExists(built));
}

bool sVehicleScreenMatch = false;

// The console over a match: Clear slot, Delete, editing and the compile on
// entering the screen change nothing and say why on the console line; the
// editing of the chosen slot comes back when the match is over.
TEST_F(VehicleScreenTest, AMatchUnderWayKeepsTheSlotsAndTheFiles) {
  qvtest::BrickClasses::writeAs(gameFiles, "R1C00", "Vehicles/ada/R1C00.vmf");
  gameFiles.write("Vehicles/ada/R1C00.wst", "");
  match.maker().findSlot(1, 1)->vmfPath = "Vehicles/ada/R1C00.vmf";
  AssetTree::getInstance()->sweepDirectory("Vehicles/ada");
  vehicles->populateVehicles("ada");
  chooseSlot("VS_Slot_1_1", 1, 1);
  ASSERT_TRUE(screen->isEditable());
  queuedEvents();
  sVehicleScreenMatch = true;
  ConsoleToggler::setMatchQuery([] { return sVehicleScreenMatch; });
  const std::string refusal = ConsoleToggler::kVehiclesUnderMatchLine;

  handle(Event(EvMouseMoveFlyover));
  EXPECT_FALSE(screen->isEditable());
  EXPECT_FALSE(buttons[0]->isEnabled());
  EXPECT_FALSE(buttons[1]->isEnabled());
  EXPECT_FALSE(name->isEditable());
  handle(Event(EvDoClearVehicleSlot));
  vehicles->select(0, 1, false);
  handle(Event(EvDoDeleteUserVehicle));
  handle(Event(EvSetConsoleMode, "", "", 0, 0, 0, 0, 0.0f, "VehicleMode"));
  handle(Event(EvMajorChange, "VehicleName", "", 0, 0, 0, 0, 0.0f, "Renamed"));
  chooseSlot("VS_Slot_1_1", 1, 1);
  EXPECT_FALSE(screen->isEditable());
  EXPECT_EQ(vehicleScreenLines(queuedEvents()), (std::vector<std::string>{refusal, refusal, refusal}));
  EXPECT_FALSE(qvtest::fileExists(gameFiles.path() + "/Vehicles/ada/Racer.vmf")) << "nothing was compiled";
  EXPECT_FALSE(match.maker().isSlotEmpty(1, 1));
  EXPECT_EQ(slotFile(1), "Vehicles/ada/R1C00.vmf");
  EXPECT_EQ(slotName(1), "Racer");
  struct stat info;
  for (const char* extension : {".vmf", ".wst"}) {
    EXPECT_EQ(::stat((gameFiles.path() + "/Vehicles/ada/R1C00" + extension).c_str(), &info), 0) << extension;
  }
  EXPECT_EQ(vehicles->getDisplayedBricks().size(), 2);

  sVehicleScreenMatch = false;
  handle(Event(EvMouseMoveFlyover));
  ConsoleToggler::setMatchQuery(nullptr);
  EXPECT_TRUE(screen->isEditable());
  EXPECT_TRUE(buttons[0]->isEnabled());
  handle(Event(EvDoClearVehicleSlot));
  EXPECT_TRUE(match.maker().isSlotEmpty(1, 1));
  EXPECT_FALSE(match.maker().isSlotTemporarilyCleared());
}

TEST_F(VehicleScreenTest, AVehicleCompiledWhileAnotherRootIsOnTopJoinsTheBin) {
  // A folder no other test of the run has: the game-file index keeps what
  // it swept.
  const std::string user = "adaCompiles";
  vehicles->populateVehicles(user);
  const int rows = vehicles->getRows().size();
  const std::string path = "Vehicles/" + user + "/" + qvtest::BrickClasses::gridName(1, 0) + ".vmf";
  qvtest::BrickClasses::writeAs(gameFiles, qvtest::BrickClasses::gridName(1, 0), path);
  AssetTree::getInstance()->sweepDirectory("Vehicles/" + user);
  // Another root on top, as the match's countdown is: the tree hands
  // untargeted events to that root alone.
  tree->createRoot("Countdown", true);
  Event compiled(EvVehicleCompiled, "", "", 0, 0, 0, 0, 0.0f, path);
  tree->handleEvent(compiled);
  EXPECT_EQ(vehicles->getRows().size(), rows) << "the tree does not reach the bin";
  handle(compiled);
  ASSERT_EQ(vehicles->getRows().size(), rows + 1);
  int column = -1, row = -1;
  EXPECT_TRUE(vehicles->getIndexForName("Brick: " + path, column, row));
}

TEST_F(VehicleScreenTest, GrantsPutTheNewChassisFirstOnce) {
  UserRecord* users = UserRecord::getInstance();
  ASSERT_TRUE(users->login("cyd"));
  ASSERT_TRUE(users->setStringRecord("chas1", "Vehicles/HoverS"));
  ASSERT_TRUE(users->setStringRecord("chas2", "Vehicles/WheelM"));
  auto record = [users](int number) {
    std::string value;
    users->getStringRecord("chas" + std::to_string(number), value);
    return value;
  };
  std::vector<std::string> before;
  for (int number = 1; !record(number).empty(); ++number) before.push_back(record(number));
  EXPECT_EQ(ConsoleCommand::execute("grantChassis", {"grantChassis", "Vehicles/TreadX"}),
            "Vehicles/TreadX granted.\n");
  EXPECT_EQ(record(1), "Vehicles/TreadX");
  EXPECT_EQ(record(2), "Vehicles/HoverS");
  EXPECT_EQ(record(3), "Vehicles/WheelM");
  EXPECT_EQ(record(static_cast<int>(before.size()) + 1), before.back());
  // The box was refilled, chassis row first.
  ASSERT_GE(vehicles->getDisplayedBricks().size(), 1);
  EXPECT_EQ(vehicles->getDisplayedBricks().getName(0), "Chassis");
  qvtest::LogCapture log("e");
  EXPECT_EQ(ConsoleCommand::execute("grantChassis", {"grantChassis", "vehicles/treadx"}),
            "vehicles/treadx granted.\n");
  EXPECT_TRUE(log.contains("VehicleScreenManager::grantNewChassis(vehicles/treadx): duplicate name, no change"));
  EXPECT_EQ(record(static_cast<int>(before.size()) + 2), "");
  EXPECT_EQ(ConsoleCommand::execute("grantChassis", {"grantChassis"}).find("Usage: grantChassis"), 0u);
  std::vector<std::string> list{"stale"};
  VehicleScreenManager::getChassisList(list);
  EXPECT_EQ(list, (std::vector<std::string>{"Vehicles/HoverS", "Vehicles/HoverM", "Vehicles/HoverL",
                                            "Vehicles/WheelS", "Vehicles/WheelM", "Vehicles/WheelL",
                                            "Vehicles/TreadS", "Vehicles/TreadM", "Vehicles/TreadL"}));
  // The scenario built-in's seam reaches the same grant.
  installMatchSetup();
  ASSERT_NE(MatchHost::installed(), nullptr);
  EXPECT_TRUE(MatchHost::installed()->grantNewChassis("Vehicles/HoverM2"));
  EXPECT_EQ(record(1), "Vehicles/HoverM2");
  uninstallMatchSetup();
  UserRecord::destroyInstance();
}

// A grant names a chassis of the game folder: a typed or scripted path that
// would leave it, or any other text that is no chassis name, is refused
// with the reason, and the records stay as they were.
TEST_F(VehicleScreenTest, GrantsOfAnythingButAChassisNameAreRefused) {
  using namespace std::string_literals;
  UserRecord* users = UserRecord::getInstance();
  ASSERT_TRUE(users->login("cyd"));
  ASSERT_TRUE(users->setStringRecord("chas1", "Vehicles/HoverS"));
  auto records = [users] {
    std::string all;
    std::string value;
    for (int number = 1; users->getStringRecord("chas" + std::to_string(number), value); ++number) all += value + ";";
    return all;
  };
  const std::string before = records();
  const struct {
    std::string typed;
    std::string shown;
  } cases[] = {
      {"../../../../../tmp/x", "../../../../../tmp/x"},
      {"/tmp/x", "/tmp/x"},
      {"Vehicles/../../x", "Vehicles/../../x"},
      {"Vehicles//HoverM", "Vehicles//HoverM"},
      {"Vehicles/", "Vehicles/"},
      {"Vehicles/Hover\0M"s, "Vehicles/Hover?M"},
      {"Vehicles/Hover M", "Vehicles/Hover M"},
      {"Vehicles/9Hover", "Vehicles/9Hover"},
      {"Vehicles\\HoverM", "Vehicles\\HoverM"},
  };
  installMatchSetup();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    qvtest::LogCapture log("e");
    const std::string reply = ConsoleCommand::execute("grantChassis", {"grantChassis", c.typed});
    EXPECT_EQ(reply.find(c.shown + " not granted: "), 0u) << reply;
    EXPECT_TRUE(log.contains("UserRecord::grantChassis(): " + c.shown + " is no chassis of the game folder"))
        << log.text();
    EXPECT_FALSE(MatchHost::installed()->grantNewChassis(c.typed)) << "the scenario built-in's seam";
    EXPECT_EQ(records(), before);
  }
  EXPECT_EQ(ConsoleCommand::execute("grantChassis", {"grantChassis", "Custom/My_Tank2"}), "Custom/My_Tank2 granted.\n");
  EXPECT_EQ(records(), "Custom/My_Tank2;" + before);
  uninstallMatchSetup();
  UserRecord::destroyInstance();
}

}  // namespace

namespace {

TEST(VehicleSlotCreatorTest, SlotsAreMatchSetupsTeamSlots) {
  HoloBoxCreators creators;
  RCPtr<ConsoleComponent> slot(creators.createVehicleSlot("Player", 2, 3));
  auto* made = dynamic_cast<VehicleSlot*>(slot.get());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getTeam(), 2);
  EXPECT_EQ(made->getSlotNumber(), 3);
}

}  // namespace
