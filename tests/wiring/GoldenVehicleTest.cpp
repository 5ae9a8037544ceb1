// The Scout vehicle, built through the component and wiring screens'
// interfaces, saved with the game's code-generation template, and compared
// byte for byte with the golden document and source. Its own executable,
// so that component and wire IDs start at 1.

#include "WiringStateSupport.h"

#include "assets/AssetFile.h"
#include "assets/AssetTree.h"
#include "event/EventTypes.h"
#include "template/ListLines.h"
#include "util/linux/vesk_paths.h"
#include "vm/VMProxy.h"
#include "vm/VirtualMachine.h"
#include "wiring/VehicleMachineInfo.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace qvtest {
namespace {

// Takes a WiringState through its life against files on disk: buildScout() fills it, save() writes
// the document (.wst) and the source generated from it (.ice), saveAndCompile() adds the class
// (.vmf), and renaming and copying carry these files to another name. The tests then check the
// files, the events, the log and two flags of the state: dirty, when the document is behind, and
// built, when the class is current. The template and the classes that copyClasses() brings must be
// in the folder before a vehicle is generated or compiled. One test hands edited documents
// straight to the template instead.
constexpr int32_t kFixedCTime = 1234;

// Binary, so that the byte comparisons see the file as it is. A file that cannot be opened reads
// as empty text.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The grammar tables, the game's base classes and the fixture component
// classes, where the compiler looks for them.
void copyClasses(const std::string& to) {
  namespace fs = std::filesystem;
  // The target must be fresh: copy_file() throws when the file is already there, and also when the
  // source is missing.
  const fs::path game(QV_GAME_FOLDER);
  fs::create_directories(fs::path(to) / "Include");
  for (const char* table : {"ICE.dfa", "ICE.llr"}) fs::copy_file(game / table, fs::path(to) / table);
  for (const auto& entry : fs::directory_iterator(game / "Include")) {
    if (entry.path().extension() == ".vmf") fs::copy_file(entry.path(), fs::path(to) / "Include" / entry.path().filename());
  }
  fs::copy(fs::path(QV_WIRING_TEST_GAME) / "Components", fs::path(to) / "Components", fs::copy_options::recursive);
}

// The line (from 1) of the first occurrence of the text.
int lineOf(const std::string& text, const std::string& what) {
  // One more than the newlines before the text: with two of them the answer is 3. 0 means not
  // found, which no real line has.
  const size_t at = text.find(what);
  return at == std::string::npos ? 0 : static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) + 1;
}

std::string golden(const std::string& name) { return readFile(std::string(QV_WIRING_GOLDEN_DIR) + "/" + name); }

// Catalogue and class files must agree: the entry tells the state what can be wired, and the class
// of the same name is what the compiler reads.
class GoldenVehicleTest : public WiringStateTest {
protected:
  void SetUp() override {
    WiringStateTest::SetUp();
    mFiles.write("text/codegen.mac", readFile(QV_CODEGEN_TEMPLATE));
    copyClasses(mFiles.path());
    mHost.mUser = "ann";
    mCatalog.addPhysical("Radar", 0.05f, 0.05f, "range/f/s/40/0/100 bearing/f/r scan/n/n", "TargetFound TargetLost",
                         5);
    mCatalog.addPhysical("RocketLauncher", 0.15f, 0.05f, "aim/f/n", "", 5);
    addLogic("Timer", "period/f/s/1/0.1/10", "Tick");
  }

  // Answers a component ready to be placed. It is a copy, so the catalogue's prototype keeps its
  // own ID, name and values; the class has to be one that SetUp() added.
  PhysicalProxy physical(const std::string& className, const std::string& name, char facing) {
    PhysicalProxy proxy(*mCatalog.findPhysicalProxy(className));
    proxy.assignNewID();
    proxy.setName(name);
    proxy.setFacing(facing);
    return proxy;
  }

  LogicalWire* wire(WiringState& state, int source, int dest, int type, const std::string& name) {
    LogicalWire* made = state.addWire(source, dest, type);
    made->setName(name);
    // A constant instead of a time that differs from run to run, since the document is compared
    // byte for byte.
    made->setCTime(kFixedCTime);
    return made;
  }

  // Scout as the screens build it.
  void buildScout(WiringState& state) {
    // The order of these calls is part of the result. IDs are handed out as components are made,
    // and the golden document's wires name the radar 4, the launcher 5 and the clock 6. The grid
    // has to be set before anything is placed on it.
    state.setGridList(makeGrid(0.3f, 0.2f));
    state.setChassisModel("HoverL");
    state.resetVehicle("HoverL", "Scout", "Seeks and \"shoots\"");
    PhysicalProxy radar = physical("Radar", "Radar1", 'n');
    radar.findProperty("range")->setInitialValue("60", true);
    // Asking takes up no room, so the same spot is still free for the placing below. (0.01, 0.01)
    // is no cell centre: the radar snaps to the middle of the cell from 0 to 0.05, at (0.025,
    // 0.025).
    ASSERT_TRUE(state.canPlaceComponent(0.01f, 0.01f, radar));
    ASSERT_TRUE(state.placeComponent(0.01f, 0.01f, radar));
    PhysicalProxy launcher = physical("RocketLauncher", "Launcher1", 'e');
    ASSERT_TRUE(state.placeComponent(-0.075f, 0.025f, launcher));
    LogicalProxy* clock = addComponent(state, "Timer");
    ASSERT_NE(clock, nullptr);
    clock->setName("Clock1");
    clock->findProperty("period")->setInitialValue("0.5", true);
    // Placed components are numbered in the order of placing, so 0 is the radar and 1 the
    // launcher.
    const int radarID = state.getPlacedComponent(0)->getID();
    const int launcherID = state.getPlacedComponent(1)->getID();
    const int clockID = clock->getID();
    // A set wire onto scan needs no value, because it only fires it. Wire3 is a set wire too, but
    // it writes aim and so is given one.
    LogicalWire* fire = wire(state, clockID, radarID, 's', "Wire1");
    ASSERT_TRUE(fire->setSourceEvent("Tick"));
    ASSERT_TRUE(fire->setDestProp("scan"));
    LogicalWire* copy = wire(state, radarID, launcherID, 'c', "Wire2");
    ASSERT_TRUE(copy->setSourceEvent("TargetFound"));
    ASSERT_TRUE(copy->setSourceProp("bearing"));
    ASSERT_TRUE(copy->setDestProp("aim"));
    LogicalWire* set = wire(state, radarID, launcherID, 's', "Wire3");
    ASSERT_TRUE(set->setSourceEvent("TargetLost"));
    ASSERT_TRUE(set->setDestProp("aim"));
    set->setValue("0");
  }
};

TEST_F(GoldenVehicleTest, ScoutIsWrittenAsTheGoldenDocumentAndSource) {
  WiringState stateObject;
  WiringState* state = &stateObject;
  buildScout(*state);
  const PhysicalProxy* radar = state->getPlacedComponent(0);
  ASSERT_NE(radar, nullptr);
  EXPECT_FLOAT_EQ(radar->getX(), 0.025f);
  EXPECT_FLOAT_EQ(radar->getY(), 0.025f);
  std::string errors;
  EXPECT_TRUE(state->save(errors)) << errors << mLog.text();
  EXPECT_EQ(readGameFile("Vehicles/ann/Scout.wst"), golden("Scout.wst"));
  EXPECT_EQ(readGameFile("Vehicles/ann/Scout.ice"), golden("Scout.ice"));

  // A fresh state reads the golden document and writes the same source.
  mFiles.write("Vehicles/ann/Scout.wst", golden("Scout.wst"));
  // Emptied, so that the golden text found below can come only from the second save.
  mFiles.write("Vehicles/ann/Scout.ice", "");
  WiringState rereadObject;
  WiringState* reread = &rereadObject;
  ASSERT_TRUE(reread->loadVehicle("Scout", errors)) << errors;
  // Nothing was changed since loading; the flag makes save() write the source all the same.
  reread->setDirty(true);
  EXPECT_TRUE(reread->save(errors)) << errors;
  EXPECT_EQ(readGameFile("Vehicles/ann/Scout.ice"), golden("Scout.ice"));
}

// The game runs from its folder with the program directory ".": the class
// goes beside the document and the source, not under the preferences.
TEST_F(GoldenVehicleTest, ARelativeProgramDirectoryKeepsTheClassBesideItsSource) {
  namespace fs = std::filesystem;
  // Current folder and program directory belong to the whole process. Both are restored before the
  // first ASSERT, with the outcome kept in compiled, so a failure here cannot send later tests to
  // a wrong folder.
  const fs::path kept = fs::current_path();
  const std::string root = AssetTree::getInstance()->getProgramDirectory();
  fs::current_path(mFiles.path());
  AssetTree::getInstance()->setProgramDirectory(".");
  WiringState state;
  buildScout(state);
  std::string errors;
  const bool compiled = state.saveAndCompile(errors);
  AssetTree::getInstance()->setProgramDirectory(root);
  fs::current_path(kept);
  ASSERT_TRUE(compiled) << errors << mLog.text();
  // A filled errors string is no sign of failure: on success it holds the compiler's closing line.
  // The path in it begins with the program directory, hence "./".
  EXPECT_EQ(errors, "./Vehicles/ann/Scout.ice: compiled OK.");
  for (const char* extension : {".wst", ".ice", ".vmf"})
    EXPECT_TRUE(gameFileExists(std::string("Vehicles/ann/Scout") + extension)) << extension;
  EXPECT_FALSE(fs::exists(std::string(vesk_getprefsdir()) + "/Vehicles/ann/Scout.vmf"));
}

TEST_F(GoldenVehicleTest, ScoutCompilesWithTheGamesCompilerAndTellsTheGame) {
  WiringState state;
  buildScout(state);
  std::string errors;
  ASSERT_TRUE(state.saveAndCompile(errors)) << errors << mLog.text();
  EXPECT_TRUE(gameFileExists("Vehicles/ann/Scout.vmf"));
  EXPECT_EQ(errors, mFiles.path() + "/Vehicles/ann/Scout.ice: compiled OK.");
  EXPECT_TRUE(state.isBuilt());
  // Takes the events out of the queue, so that each later call sees only what came since.
  std::vector<Event> events = takeEvents();
  // No class file existed before this compile, so a new vehicle is announced first and the
  // finished class after it.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, EvNewUserVehicleCreated);
  EXPECT_EQ(events[1].type, EvVehicleCompiled);
  EXPECT_EQ(events[1].s, "Vehicles/ann/Scout.vmf");

  // Built and Clean: nothing is written, compiled or posted.
  mFiles.write("Vehicles/ann/Scout.ice", "broken");
  std::ostringstream quiet;
  EXPECT_TRUE(state.saveAndCompileIfDirty(quiet));
  EXPECT_EQ(quiet.str(), "");
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_EQ(readGameFile("Vehicles/ann/Scout.ice"), "broken");

  // A Clean state compiles its existing source; the class file is there,
  // so no new vehicle is announced.
  EXPECT_FALSE(state.saveAndCompile(errors));
  events = takeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, EvHelpToggle);
  EXPECT_EQ(events[0].sender, "Error");
  EXPECT_EQ(events[0].s, "CompileError");
  EXPECT_EQ(logCount("WiringState::save() got errors trying to compile"), 1);
  EXPECT_EQ(logCount("WiringState::save(): end compile errors"), 1);
  // This decides the next call: the state is still Clean but no longer built, so
  // saveAndCompileIfDirty() generates and compiles instead of returning at once.
  EXPECT_FALSE(state.isBuilt());

  // Not built: the source is made again from the state and compiles.
  EXPECT_TRUE(state.saveAndCompileIfDirty(quiet)) << quiet.str();
  EXPECT_EQ(readGameFile("Vehicles/ann/Scout.ice"), golden("Scout.ice"));
  EXPECT_TRUE(state.isBuilt());
}

TEST_F(GoldenVehicleTest, AFailedGenerationLeavesTheVehicleUnbuilt) {
  WiringState state;
  buildScout(state);
  // Without a chassis the template refuses the vehicle, though the document itself can still be
  // saved.
  state.setExtends("");
  mFiles.write("Vehicles/ann/Scout.ice", "' the old source\n");
  std::string errors;
  EXPECT_FALSE(state.saveAndCompile(errors));
  EXPECT_NE(errors.find("Level 1 warning: vehicle Scout"), std::string::npos) << errors;
  // A refused generation leaves the old source whole, not emptied or half written.
  EXPECT_EQ(readGameFile("Vehicles/ann/Scout.ice"), "' the old source\n");
  // The two flags part here: the document was saved, so the state is not dirty, but no class was
  // made, so it is not built.
  EXPECT_FALSE(state.isDirty());
  EXPECT_FALSE(state.isBuilt());
  EXPECT_FALSE(gameFileExists("Vehicles/ann/Scout.vmf"));
  std::vector<Event> events = takeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, EvNewUserVehicleCreated);
  // Still not built: the next try runs the template again.
  std::ostringstream again;
  EXPECT_FALSE(state.saveAndCompileIfDirty(again));
  EXPECT_NE(again.str().find("Level 1 warning"), std::string::npos);
}

TEST_F(GoldenVehicleTest, ALoadedVehicleIsBuiltFromItsDocumentWithoutRewritingIt) {
  mFiles.write("Vehicles/ann/Scout.wst", golden("Scout.wst"));
  WiringState state;
  std::string errors;
  ASSERT_TRUE(state.loadVehicle("Scout", errors)) << errors;
  state.setValid();
  // Loading alone never marks a vehicle as built here. With no class file on disk the call below
  // has to compile; the next test shows the same kind of state beside a current class, where it
  // does nothing.
  EXPECT_FALSE(state.isBuilt());
  std::ostringstream out;
  EXPECT_TRUE(state.saveAndCompileIfDirty(out)) << out.str() << mLog.text();
  EXPECT_EQ(readGameFile("Vehicles/ann/Scout.ice"), golden("Scout.ice"));
  EXPECT_EQ(readGameFile("Vehicles/ann/Scout.wst"), golden("Scout.wst"));
  EXPECT_TRUE(gameFileExists("Vehicles/ann/Scout.vmf"));
}

// A vehicle loaded Clean (as every team slot is before a match) is compiled
// only when its class file is missing or older than its document.
TEST_F(GoldenVehicleTest, ALoadedVehicleWithACurrentClassIsNotCompiledAgain) {
  namespace fs = std::filesystem;
  mFiles.write("Vehicles/ann/Scout.wst", golden("Scout.wst"));
  // The test moves the document's time one second to either side of the class's, which makes their
  // order certain without waiting.
  const std::string classPath = mFiles.path() + "/Vehicles/ann/Scout.vmf";
  const std::string documentPath = mFiles.path() + "/Vehicles/ann/Scout.wst";
  {
    // In a scope of its own, so that the second state can know of the class only through the file.
    WiringState first;
    std::string errors;
    ASSERT_TRUE(first.loadVehicle("Scout", errors)) << errors;
    std::ostringstream out;
    ASSERT_TRUE(first.saveAndCompileIfDirty(out)) << out.str() << mLog.text();
  }
  ASSERT_TRUE(fs::exists(classPath));
  // Drops the first state's events, so that the checks below count from here.
  takeEvents();
  // Older than the class by a little: not a reason to compile.
  fs::last_write_time(documentPath, fs::last_write_time(classPath) - std::chrono::seconds(1));
  mFiles.write("Vehicles/ann/Scout.ice", "broken");
  // As a team slot loads it: Clean.
  WiringState state;
  std::string errors;
  ASSERT_TRUE(state.loadVehicle("Scout", errors)) << errors;
  state.setValid();
  std::ostringstream quiet;
  EXPECT_TRUE(state.saveAndCompileIfDirty(quiet));
  EXPECT_EQ(quiet.str(), "");
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_EQ(readGameFile("Vehicles/ann/Scout.ice"), "broken") << "no source was made";

  // A document newer than its class: the class is made again from it.
  fs::last_write_time(documentPath, fs::last_write_time(classPath) + std::chrono::seconds(1));
  // The state is the one that did nothing a moment ago: the file times are compared at each call,
  // not once at loading.
  std::ostringstream out;
  EXPECT_TRUE(state.saveAndCompileIfDirty(out)) << out.str() << mLog.text();
  EXPECT_EQ(readGameFile("Vehicles/ann/Scout.ice"), golden("Scout.ice"));
  const std::vector<Event> events = takeEvents();
  // A class file was there already, so this counts as no new vehicle.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, EvVehicleCompiled);

  // A missing class is made too.
  fs::remove(classPath);
  EXPECT_TRUE(state.saveAndCompileIfDirty(out)) << out.str() << mLog.text();
  EXPECT_TRUE(fs::exists(classPath));
}

TEST_F(GoldenVehicleTest, RenamingCompilesUnderTheNewNameAndThenDeletesTheOldFiles) {
  WiringState state;
  buildScout(state);
  std::string errors;
  ASSERT_TRUE(state.save(errors)) << errors;
  ASSERT_TRUE(gameFileExists("Vehicles/ann/Scout.wst"));
  // Never compiled: the missing class file is passed over.
  EXPECT_TRUE(state.renameVehicle("Scout2")) << mLog.text();
  EXPECT_EQ(state.getName(), "Scout2");
  // Renaming compiles too: the new name has a class although the old one never had.
  EXPECT_TRUE(gameFileExists("Vehicles/ann/Scout2.vmf"));
  EXPECT_FALSE(gameFileExists("Vehicles/ann/Scout.wst"));
  EXPECT_FALSE(gameFileExists("Vehicles/ann/Scout.ice"));
  // The loading screen comes and goes at once, around the compile.
  std::vector<Event> events = takeEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().type, EvVehicleCompiled);

  // A rename to the current name deletes nothing.
  EXPECT_TRUE(state.renameVehicle("Scout2"));
  EXPECT_TRUE(gameFileExists("Vehicles/ann/Scout2.wst"));
  EXPECT_TRUE(gameFileExists("Vehicles/ann/Scout2.vmf"));

  // A copy keeps the old name's three files.
  EXPECT_TRUE(state.copyVehicle("Scout3"));
  for (const char* name : {"Scout2.wst", "Scout2.ice", "Scout2.vmf", "Scout3.wst", "Scout3.ice", "Scout3.vmf"}) {
    EXPECT_TRUE(gameFileExists(std::string("Vehicles/ann/") + name)) << name;
  }
}

TEST_F(GoldenVehicleTest, RenameAndCopyNeverOverwriteAnotherVehicle) {
  WiringState state;
  buildScout(state);
  std::string errors;
  ASSERT_TRUE(state.saveAndCompile(errors)) << errors;
  // A lone class file, with no document beside it, is enough to take the name.
  mFiles.write("Vehicles/ann/Other.vmf", "theirs");
  EXPECT_FALSE(state.renameVehicle("Other"));
  EXPECT_EQ(logCount("WiringState::renameVehicle(Other): name taken or not a vehicle name"), 1);
  EXPECT_FALSE(state.copyVehicle("Other"));
  EXPECT_EQ(logCount("WiringState::copyVehicle(Other): name taken or not a vehicle name"), 1);
  // Not a vehicle name: as a path it would lead out of the user's folder.
  EXPECT_FALSE(state.renameVehicle("../x"));
  EXPECT_EQ(state.getName(), "Scout");
  EXPECT_EQ(readGameFile("Vehicles/ann/Other.vmf"), "theirs");
  EXPECT_TRUE(gameFileExists("Vehicles/ann/Scout.vmf"));
}

TEST_F(GoldenVehicleTest, ARenameWhoseSaveFailsKeepsTheOldNameAndFiles) {
  WiringState state;
  buildScout(state);
  std::string errors;
  ASSERT_TRUE(state.saveAndCompile(errors)) << errors;
  const std::string oldSource = readGameFile("Vehicles/ann/Scout.ice");
  // Writing a file below Scout2.wst makes that path a directory, so no document can be written
  // there.
  mFiles.write("Vehicles/ann/Scout2.wst/in-the-way", "");
  // A directory stands where the new document goes: the save fails.
  EXPECT_FALSE(state.renameVehicle("Scout2"));
  EXPECT_GE(logCount("can't save to"), 1);
  // The old name comes back with the failure. The old files go only after the new ones are made,
  // so nothing is lost.
  EXPECT_EQ(state.getName(), "Scout");
  EXPECT_EQ(readGameFile("Vehicles/ann/Scout.ice"), oldSource);
  EXPECT_TRUE(gameFileExists("Vehicles/ann/Scout.wst"));
  EXPECT_TRUE(gameFileExists("Vehicles/ann/Scout.vmf"));
}

TEST_F(GoldenVehicleTest, ACopyThatDoesNotCompileKeepsItsNameAndSaysWhy) {
  std::string document = golden("Scout.wst");
  // This entry is empty in the golden document. The foreign text put into it loads without
  // complaint and only makes the compile fail, so the copy gets past its save.
  const std::string empty = "vehicledata => \"\"";
  ASSERT_NE(document.find(empty), std::string::npos);
  document.replace(document.find(empty), empty.size(), "vehicledata => \"this is no ice\"");
  mFiles.write("Vehicles/ann/Scout.wst", document);
  WiringState state;
  std::string errors;
  ASSERT_TRUE(state.loadVehicle("Scout", errors)) << errors;
  state.setValid();
  EventKeeper delivered;
  EXPECT_FALSE(state.copyVehicle("Scout2"));
  // The new name stays, unlike after the failed save in the test before; here only the compile
  // failed.
  EXPECT_EQ(state.getName(), "Scout2");
  ASSERT_GE(delivered.events.size(), 2u);
  EXPECT_EQ(delivered.events.front().type, EvConsoleStartLoadingUI);
  // Sent on the failing path too; otherwise the loading screen would stay up after a bad compile.
  EXPECT_EQ(delivered.events.back().type, EvConsoleFinishLoadingUI);
  // A copy shares its error report with a rename, so the text says "renaming" here as well.
  EXPECT_EQ(logCount("===> Compile errors renaming vehicle from Vehicles/ann/Scout to Scout2:"), 1) << mLog.text();
  EXPECT_EQ(logCount("===> End rename compile errors"), 1);
  EXPECT_TRUE(gameFileExists("Vehicles/ann/Scout.wst"));
}

// The world's answer, as the test sets it.
class AnyMachineIsAVehicle : public VehicleMachineInfo {
public:
  // Says yes to every machine without looking at it, so the refusal in the test below must come
  // from there being no machine.
  bool describeVehicle(VirtualMachine&, std::string& chassisClass) override {
    chassisClass = "HoverL";
    return mAnswer;
  }
  bool mAnswer = true;
};

TEST_F(GoldenVehicleTest, AProxyWithoutAMachineIsNoVehicleAndNothingIsThrown) {
  AnyMachineIsAVehicle info;
  VehicleMachineInfo* saved = VehicleMachineInfo::install(&info);
  WiringState state;
  buildScout(state);
  RCPtr<VMProxy> proxy(new VMProxy("Vehicles/ann/Missing.vmf"));
  EXPECT_FALSE(state.loadFromVehicle(*proxy));
  // The Scout built above does not stay valid: a failed read leaves the state Invalid, not as it
  // was.
  EXPECT_EQ(state.getState(), WiringState::Invalid);
  EXPECT_FALSE(state.isBuilt());
  EXPECT_EQ(logCount("WiringState::loadFromVehicle(): not a vehicle"), 1);
  VehicleMachineInfo::install(saved);
}

// The golden document with one text replaced (the first occurrence after
// the anchor), run through the template directly: the reader of documents
// would drop such wires before the template saw them.
TEST_F(GoldenVehicleTest, TheTemplateRefusesWhatHasNoICEForm) {
  // The text to replace is searched from the anchor on, since the same words can stand in several
  // entries. The last field is a part of the message that tells which check refused the vehicle.
  struct Case {
    const char* anchor;
    const char* from;
    const char* to;
    const char* named;
  };
  // The golden IDs are 4, 5 and 6, so 99 belongs to no component. "5abc" begins as a number but
  // does not end as one, and 0.5 is no value for type "i". The last case turns Wire3 onto the
  // radar's own bearing, which can be read but not written.
  const Case cases[] = {
      {"extends =>", "extends => \"HoverL\"", "extends => \"\"", "chassis"},
      {"Wire1 =>", "sourceID => 6", "sourceID => 99", "CantFind99"},
      {"Wire1 =>", "sourceEvent => \"Tick\"", "sourceEvent => \"Tock\"", "no event Tock"},
      {"Wire3 =>", "value => \"0\"", "value => \"5abc\"", "the value 5abc"},
      {"Clock1 =>", "type => \"f\"", "type => \"i\"", "initial value 0.5 of period"},
      {"Radar1 =>", "x => \"0.025\"", "x => \"nan\"", "component Radar1 has no position"},
      {"Wire2 =>", "sourceProp => \"bearing\"", "sourceProp => \"\"", "wire Wire2: copy from no property"},
      {"Wire3 =>", "destProp => \"aim\", sourceProp => \"\", value => \"0\", sourceID => 4, destID => 5",
       "destProp => \"bearing\", sourceProp => \"\", value => \"0\", sourceID => 4, destID => 4",
       "Radar1.bearing cannot be written"},
  };
  for (const Case& c : cases) {
    std::string text = golden("Scout.wst");
    const size_t anchor = text.find(c.anchor);
    ASSERT_NE(anchor, std::string::npos) << c.anchor;
    const size_t at = text.find(c.from, anchor);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    mFiles.write("edited.wst", text);
    Kintrovash::List document;
    std::ostringstream readErrors;
    ASSERT_TRUE(document.readFile(mFiles.path() + "/edited.wst", readErrors)) << readErrors.str();
    // The lines of the entries, as the game and vehiclegen hand them over:
    // each message names the line of the entry it is about.
    document.addList("source", ListLines(text).toList("edited.wst"));
    Kintrovash language;
    std::ostringstream out;
    std::ostringstream errors;
    EXPECT_EQ(language.runTemplate("text/codegen.mac", document, out, errors), 1) << c.named;
    // The line is that of the entry the anchor opens, not of the changed field. It is counted in
    // the edited text, though no replacement adds a line break.
    EXPECT_NE(errors.str().find("Level 1 warning: edited.wst(" + std::to_string(lineOf(text, c.anchor)) +
                                "): vehicle Scout"),
              std::string::npos)
        << errors.str();
    // The line alone would not show which check spoke, since another complaint about the same
    // entry would name the same line.
    EXPECT_NE(errors.str().find(c.named), std::string::npos) << c.named << ": " << errors.str();
  }
}

TEST_F(GoldenVehicleTest, DebuggingPutsALogLineAtTheStartOfEveryWire) {
  WiringState state;
  buildScout(state);
  state.setDebugging(true);
  std::string errors;
  ASSERT_TRUE(state.saveAndCompile(errors)) << errors;
  const std::string source = readGameFile("Vehicles/ann/Scout.ice");
  // Wire1 becomes the sub qv_w1, whose comment points to the wire's line in the saved document.
  // The log call has to follow the sub's header directly, so that it comes before whatever the
  // wire does.
  const std::string header = "  sub qv_w1()  '@ Scout.wst(" +
                             std::to_string(lineOf(readGameFile("Vehicles/ann/Scout.wst"), "Wire1 =>")) +
                             "): wire Wire1: Clock1.Tick fires Radar1.scan\n"
                             "    call qv_sys.printToLog(\"Scout: Wire1 Clock1.Tick fires Radar1.scan\")\n";
  for (const std::string& line : {header,
                                  std::string("    call qv_sys.printToLog(\"Scout: Wire2 Radar1.TargetFound copies "
                                              "Radar1.bearing to Launcher1.aim\")\n"),
                                  std::string("    call qv_sys.printToLog(\"Scout: Wire3 Radar1.TargetLost sets "
                                              "Launcher1.aim to 0\")\n")}) {
    EXPECT_NE(source.find(line), std::string::npos) << line << source;
  }
}

// Finding a component's number once took time doubling with every
// component: forty of them never finished.
TEST_F(GoldenVehicleTest, AVehicleOfFortyComponentsIsGeneratedAtOnce) {
  WiringState state;
  state.resetVehicle("HoverL", "Crowd", "");
  std::vector<int> ids;
  // Names and numbers follow the order of adding: the last one is Timer40 in the document and
  // qv_c40 in the source.
  for (int i = 0; i < 40; ++i) ids.push_back(addComponent(state, "Timer")->getID());
  LogicalWire* last = wire(state, ids.back(), ids.front(), 's', "Wire1");
  ASSERT_TRUE(last->setSourceEvent("Tick"));
  ASSERT_TRUE(last->setDestProp("period"));
  last->setValue("2");
  std::string errors;
  ASSERT_TRUE(state.save(errors)) << errors;
  const std::string source = readGameFile("Vehicles/ann/Crowd.ice");
  const int line = lineOf(readGameFile("Vehicles/ann/Crowd.wst"), "Timer40 =>");
  EXPECT_NE(source.find("  qv_c40 as Timer  '@ Crowd.wst(" + std::to_string(line) + "): component Timer40\n"),
            std::string::npos)
      << source;
  // The wire runs from the last component to the first, so the fortieth variable has to bind the
  // event; as the only wire it is qv_w1.
  EXPECT_NE(source.find("qv_c40.bindEvent(\"Tick\", qv_w1)"), std::string::npos) << source;
}

// The asset tree is one per process and keeps what is filed in it, so the
// indexed "Vehicles" folder lives in a child process of its own: the tests
// after this one still find their classes on disk.
TEST_F(GoldenVehicleTest, ANewClassIsFoundWhereTheVehiclesFolderWasIndexed) {
  // In this style googletest starts the test program anew for the child, which runs SetUp()
  // itself, instead of going on from a forked copy of this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A failed ASSERT or EXPECT in the child would not reach the parent's results, so each check
  // there prints its reason and exits with 1; only exit code 0 passes.
  EXPECT_EXIT(
      {
        AssetTree* tree = AssetTree::getInstance();
        const auto fail = [](const char* what) {
          std::fprintf(stderr, "%s\n", what);
          // _Exit() runs no destructors and no exit handlers, so the child stops right here
          // without reaching TearDown().
          std::_Exit(1);
        };
        if (!tree->insert("Vehicles/HoverL.vmf", new AssetFile(0, 0))) fail("the folder was not indexed");
        if (tree->find("Vehicles/ann/Scout.vmf")) fail("Scout was found before it was compiled");
        WiringState state;
        buildScout(state);
        std::string errors;
        if (!state.saveAndCompile(errors)) fail(errors.c_str());
        if (!tree->find("Vehicles/ann/Scout.vmf")) fail("the compiled class is not found");
        if (state.makeUniqueVehicleName({}, "Scout") != "Scout1") fail("the compiled class's name is not taken");
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qvtest
