/*
 * Saves, loads and snapshots vehicles in a test's own game folder, then judges the result by the
 * files on disk, the log, the error stream and the queued events. A dirty state writes its
 * document, the .wst file, and then the .ice source made from text/codegen.mac; loading reads the
 * document back, gives new IDs and drops what no longer connects. The user name in mHost picks the
 * folder below Vehicles, so a test sets it before the call that uses a path. Many checks compare a
 * whole directory listing, which also catches leftover files.
 */
#include "WiringStateSupport.h"

#include "event/EventTypes.h"
#include "support/AssertHooks.h"
#include "support/ChildProcess.h"
#include "support/FileFaults.h"
#include "support/TestHome.h"
#include "util/linux/vesk_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace qvtest {
namespace {

// Code generation fixtures, each saved as the game's template for its test.
const char* const kCountingTemplate = "&.name\n&length(.components)\n&length(.wires)\n";
// This template still gets to its last line, but a single warning is enough for the run not to
// count as clean.
const char* const kWarningTemplate = "% warning(1, \"careful\");\ndone\n";
// This one is malformed and cannot run at all.
const char* const kBrokenTemplate = "% IF THEN\n";

// Fills the catalogue and the template folder that the tests share. The names matter: makeScout()
// connects the Tick event to the level property, and tests expect the instance names Timer1 and
// Lamp1.
class WiringFilesTest : public WiringStateTest {
protected:
  void SetUp() override {
    WiringStateTest::SetUp();
    addLogic("Timer", "delay/f/s/1/0/10 reset/n/n", "Tick Done");
    addLogic("Lamp", "level/f/s/0/0/1 on/n/n", "Lit");
    addPhysical("Gun", "power/f/s/5/0/10 fire/n/n", "Shot", 0.05f, 0.05f);
    // For Scout this template yields the name, two components and one wire, "Scout\n2\n1\n", which
    // is how tests recognise a fresh source.
    mFiles.write("text/codegen.mac", kCountingTemplate);
  }

  // A dirty vehicle Scout with two components and one wire.
  void makeScout(WiringState& state) {
    // A failed ASSERT_TRUE in here leaves only this helper and the calling test goes on. Timer and
    // Lamp must be in the catalogue, because addComponent() returns null for an unknown class and
    // the result is used at once.
    state.setName("Scout");
    state.setDescription("Seeks and \"shoots\"");
    const int timer = addComponent(state, "Timer")->getID();
    const int lamp = addComponent(state, "Lamp")->getID();
    LogicalWire* wire = state.addWire(timer, lamp, 'c');
    wire->setName("glow");
    ASSERT_TRUE(wire->setSourceEvent("Tick"));
    ASSERT_TRUE(wire->setDestProp("level"));
    // The tab here and the quotes in the description need escaping in the document;
    // LoadingRenumbersEverything checks that both come back unchanged.
    wire->setValue("tab\there");
  }

  std::string root() const { return mFiles.path(); }
};

TEST_F(WiringFilesTest, OnlyADirtyVehicleIsSaved) {
  WiringState fresh;
  std::ostringstream errors;
  // Having nothing to save counts as success. The fresh state has no name, hence the two blanks in
  // a row in the log line.
  EXPECT_TRUE(fresh.save(errors));
  EXPECT_TRUE(mLog.contains("WiringState::save() for  -- not dirty, skipping save\n"));
  WiringState clean;
  clean.setName("Scout");
  // Called after the name is set, so that the state is clean at the moment of saving.
  clean.setValid();
  EXPECT_TRUE(clean.save(errors));
  EXPECT_TRUE(mLog.contains("WiringState::save() for Scout -- not dirty, skipping save\n"));
  EXPECT_FALSE(gameFileExists("Vehicles"));
  EXPECT_EQ(errors.str(), "");
}

TEST_F(WiringFilesTest, SavedFilesAndTheirPaths) {
  WiringState state;
  makeScout(state);
  // The user name is empty here, so the folder level between the two slashes is empty too. With
  // the user ann the same path becomes Vehicles/ann/Scout.
  EXPECT_EQ(state.getVehicleBasePath(), "Vehicles//Scout");
  EXPECT_EQ(state.getVMFPath(), "Vehicles//Scout.vmf");
  EXPECT_EQ(state.getFullICEPath("Other"), root() + "/Vehicles//Other.ice");
  // This save() takes a string for its errors, while most other tests pass a stream.
  std::string errors;
  ASSERT_TRUE(state.save(errors)) << errors;
  EXPECT_FALSE(state.isDirty());
  EXPECT_TRUE(mLog.contains("WiringState::save() trying to save Vehicles//Scout\n"));
  EXPECT_TRUE(mLog.contains("WiringState::save() successfully saved vehicle to " + root() + "/Vehicles//Scout.ice\n"));
  EXPECT_EQ(readGameFile("Vehicles/Scout.ice"), "Scout\n2\n1\n");
  // The full listing shows that a save leaves its two files and no temporary one.
  EXPECT_EQ(listDir(root() + "/Vehicles"), (std::vector<std::string>{"Scout.ice", "Scout.wst"}));

  // The first save of a user makes the user's folder.
  mHost.mUser = "ann";
  // The save above left the state clean, and without this the next one would be skipped and no
  // folder made.
  state.setDirty(true);
  ASSERT_TRUE(state.save(errors)) << errors;
  EXPECT_TRUE(gameFileExists("Vehicles/ann/Scout.wst"));
  EXPECT_EQ(state.getVMFPath(), "Vehicles/ann/Scout.vmf");
}

// A vehicle loaded unchanged (another player's, say) is built for a match
// from a fresh source in the player's folder: the player's first file
// there makes the folder.
TEST_F(WiringFilesTest, AnUnchangedVehicleBuiltForAMatchMakesThePlayersFolder) {
  WiringState state;
  makeScout(state);
  // Marks the state clean, so the document has no reason to be written and only the source can
  // create carol's folder.
  state.setValid();
  mHost.mUser = "carol";
  std::ostringstream errors;
  // This test's game folder has no compiler tables: the build itself fails.
  AssertRecorder asserts;
  // The result is not checked because the build cannot succeed here; what matters is the source
  // written before it. The recorder above has to be alive during this call.
  state.saveAndCompile(errors);
  EXPECT_FALSE(mLog.contains("can't save to")) << errors.str();
  EXPECT_EQ(readGameFile("Vehicles/carol/Scout.ice"), "Scout\n2\n1\n");
  EXPECT_FALSE(gameFileExists("Vehicles/carol/Scout.wst")) << "its document is not the player's to write";
}

TEST_F(WiringFilesTest, AFailedSaveSaysSoAndLeavesTheOldFilesWhole) {
  mHost.mUser = "ann";
  // A plain file sits where the user's folder belongs, so any path through it fails with "Not a
  // directory".
  mFiles.write("Vehicles/ann", "a plain file");
  WiringState state;
  makeScout(state);
  std::ostringstream errors;
  EXPECT_FALSE(state.save(errors));
  const std::string document = root() + "/Vehicles/ann/Scout.wst";
  // The text is the fixture's CANTOPENSAVEFILE message, with the path and the system's reason both
  // filled in for %name%.
  EXPECT_EQ(errors.str(), "cannot save " + document + ": Not a directory\n");
  EXPECT_TRUE(mLog.contains("WiringState::save() can't save to " + document + ": Not a directory\n"));
  EXPECT_TRUE(state.isDirty());
  EXPECT_EQ(readGameFile("Vehicles/ann"), "a plain file");

  // A directory where the document goes: the rename fails, nothing is left.
  ::unlink((root() + "/Vehicles/ann").c_str());
  ASSERT_EQ(::mkdir((root() + "/Vehicles/ann").c_str(), 0755), 0);
  // The document's own path is now a directory. The folder can be written to, so this save gets
  // further than the one above before it fails.
  ASSERT_EQ(::mkdir(document.c_str(), 0755), 0);
  EXPECT_FALSE(state.save(errors));
  EXPECT_TRUE(state.isDirty());
  // The one entry is the directory made above: neither a temporary file nor a source remains
  // beside it.
  EXPECT_EQ(listDir(root() + "/Vehicles/ann"), std::vector<std::string>{"Scout.wst"});
  ::rmdir(document.c_str());

  // After a first save the folder becomes unwritable (also for root: the
  // child gives up its rights).
  ASSERT_TRUE(state.save(errors));
  const std::string first = readGameFile("Vehicles/ann/Scout.wst");
  // Makes the state dirty again after the successful save; a clean state would skip saving, return
  // true and never meet the unwritable folder.
  state.setDescription("changed");
  ::chmod(root().c_str(), 0755);
  ::chmod((root() + "/Vehicles").c_str(), 0755);
  ::chmod((root() + "/Vehicles/ann").c_str(), 0555);
  // Root ignores permission bits, so the save runs under another user ID, and in a child because
  // the process cannot take that change back. The upper folders are opened first so that the child
  // can reach the last one. The status tells what went wrong: 1 the save succeeded, 2 the state
  // lost its dirty mark, 3 the user could not be changed, 4 the error was a different one.
  const ChildResult child = runInChild([&state]() {
    if (::geteuid() == 0 && ::setuid(65534) != 0) return 3;
    std::ostringstream childErrors;
    if (state.save(childErrors)) return 1;
    if (childErrors.str().find(": Permission denied\n") == std::string::npos) return 4;
    return state.isDirty() ? 0 : 2;
  });
  ::chmod((root() + "/Vehicles/ann").c_str(), 0755);
  EXPECT_TRUE(child.exited);
  EXPECT_EQ(child.status, 0) << child.err;
  // Document and source are both still there from the first save, and the document has not changed
  // by a byte.
  EXPECT_EQ(readGameFile("Vehicles/ann/Scout.wst"), first);
  EXPECT_EQ(listDir(root() + "/Vehicles/ann"), (std::vector<std::string>{"Scout.ice", "Scout.wst"}));
}

TEST_F(WiringFilesTest, TheSourceIsReplacedOnlyByACleanTemplateRun) {
  WiringState state;
  makeScout(state);
  std::ostringstream errors;
  ASSERT_TRUE(state.save(errors));
  // The source from the clean run, which must outlive both bad templates.
  const std::string source = readGameFile("Vehicles/Scout.ice");
  for (const char* text : {kWarningTemplate, kBrokenTemplate}) {
    mFiles.write("text/codegen.mac", text);
    // Serves two ends: it makes the state dirty so that save() does its work, and it puts the
    // template's text into the document, where it can be looked for below.
    state.setDescription(text);
    // A false result does not mean that nothing was saved: the document is written before the
    // source is generated, so the state is clean although save() failed.
    EXPECT_FALSE(state.save(errors)) << text;
    EXPECT_TRUE(mLog.contains("WiringState::save() got errors generating code to " + root() +
                              "/Vehicles//Scout.ice\n"));
    EXPECT_FALSE(state.isDirty()) << "the document was written";
    // The third character tells the templates apart: 'w' from "% warning", otherwise 'I' from "%
    // IF". The word searched for has no quotes in it, since those are escaped in the document.
    EXPECT_NE(readGameFile("Vehicles/Scout.wst").find(text[2] == 'w' ? "careful" : "IF THEN"), std::string::npos);
    EXPECT_EQ(readGameFile("Vehicles/Scout.ice"), source);
    EXPECT_EQ(listDir(root() + "/Vehicles"), (std::vector<std::string>{"Scout.ice", "Scout.wst"}));
  }
}

TEST_F(WiringFilesTest, OnlyIdentifiersBecomePaths) {
  // The slash would add a folder level, so the user name alone must stop the save before any
  // folder is made.
  mHost.mUser = "a/b";
  WiringState state;
  makeScout(state);
  std::ostringstream errors;
  EXPECT_FALSE(state.save(errors));
  EXPECT_TRUE(mLog.contains("WiringState: a/b can't be part of a vehicle path\n"));
  EXPECT_FALSE(gameFileExists("Vehicles"));
  // An empty string is how the path methods refuse a name.
  EXPECT_EQ(state.getFullBasePath(), "");
  mHost.mUser = "ann";
  // With a good user name the vehicle name is still checked by itself: empty, climbing out of the
  // folder, or containing a blank.
  for (const char* name : {"", "../x", "my car"}) {
    EXPECT_EQ(state.getVehicleBasePath(name), "") << name;
    EXPECT_FALSE(state.loadVehicle(name, errors)) << name;
  }
  // The name can be set; it is refused when a snapshot or a save needs a path from it.
  state.setName("../x");
  EXPECT_FALSE(state.snapshot(nullptr));
  EXPECT_FALSE(state.save(errors));
  EXPECT_FALSE(gameFileExists("Vehicles"));

  // A document naming itself otherwise loads under its file's name.
  state.setName("Scout");
  ASSERT_TRUE(state.save(errors));
  std::string text = readGameFile("Vehicles/ann/Scout.wst");
  const size_t name = text.find("\"Scout\"");
  ASSERT_NE(name, std::string::npos);
  // Seven characters are the five of Scout and its two quotes. The file keeps its name while the
  // document inside now claims a different one.
  mFiles.write("Vehicles/ann/Scout.wst", text.replace(name, 7, "\"../../x\""));
  WiringState loaded;
  ASSERT_TRUE(loaded.loadVehicle("Scout", errors));
  EXPECT_EQ(loaded.getName(), "Scout");
  EXPECT_TRUE(mLog.contains("WiringState::load(" + root() +
                            "/Vehicles/ann/Scout.wst): document names the vehicle ../../x; using the file's name\n"));
}

TEST_F(WiringFilesTest, LoadingRenumbersEverything) {
  WiringState missing;
  std::ostringstream errors;
  EXPECT_FALSE(missing.loadVehicle("Nothing", errors));
  // A failed load must not leave the state looking usable.
  EXPECT_FALSE(missing.isValid());

  WiringState empty;
  empty.setName("Empty");
  ASSERT_TRUE(empty.save(errors));
  WiringState emptyBack;
  ASSERT_TRUE(emptyBack.loadVehicle("Empty", errors));
  // A vehicle without parts comes back Clean, whereas Scout, whose components and wire get new
  // IDs, comes back Dirty further down.
  EXPECT_EQ(emptyBack.getState(), WiringState::Clean);
  EXPECT_TRUE(mLog.contains("WiringState::load() successfully loaded " + root() + "/Vehicles//Empty.wst\n"));

  // Held by pointer so that it can be destroyed before the end of the test.
  auto state = std::make_unique<WiringState>();
  makeScout(*state);
  ASSERT_TRUE(state->save(errors));
  const int timer = state->getLogicProxy(0)->getID();
  const int lamp = state->getLogicProxy(1)->getID();
  // The cast picks the const getWire().
  const int wireID = static_cast<const WiringState&>(*state).getWire(0).getID();
  WiringState back;
  ASSERT_TRUE(back.loadVehicle("Scout", errors)) << errors.str();
  EXPECT_EQ(back.getState(), WiringState::Dirty);
  EXPECT_EQ(back.getDescription(), "Seeks and \"shoots\"");
  ASSERT_EQ(back.getLogicComponentCount(), 2);
  ASSERT_EQ(back.getWireCount(), 1);
  const LogicalWire& wire = static_cast<const WiringState&>(back).getWire(0);
  // The first state is still alive with its own IDs while this one loads, so equal numbers would
  // mean that they were taken over from the document.
  EXPECT_NE(back.getLogicProxy(0)->getID(), timer);
  EXPECT_NE(back.getLogicProxy(1)->getID(), lamp);
  EXPECT_NE(wire.getID(), wireID);
  // The wire finds both ends by name, so its IDs were changed along with those of the components.
  EXPECT_EQ(wire.getSourceName(), "Timer1");
  EXPECT_EQ(wire.getDestName(), "Lamp1");
  EXPECT_EQ(wire.getValue(), "tab\there");
  EXPECT_EQ(wire.getParent(), &back);

  // The loading pointer lived for that load only, and the first state can go.
  state.reset();
  AssertRecorder asserts;
  // A wire read outside a load has no state to belong to: the constructor raises the assert about
  // its parent and leaves the pointer null. If the pointer used for loading were still set, the
  // wire would attach itself to a vehicle instead.
  Kintrovash::List entry = readListText("(name => \"late\")");
  LogicalWire late(entry);
  EXPECT_TRUE(asserts.fired("parent"));
  EXPECT_EQ(late.getParent(), nullptr);
  EXPECT_EQ(late.getSourceName(), "CantFind0");
}

// A document the game cannot read is named in the log with the reader's
// message and its line, whoever asked (the slot loader drops the stream);
// a vehicle with no document at all is no error.
TEST_F(WiringFilesTest, AnUnreadableDocumentIsLoggedWithItsLine) {
  // The empty list stands on the third line, after the bracket and the name, and that is the line
  // the message has to give.
  mFiles.write("Vehicles/Broken.wst", "(\n    name => \"Broken\",\n    events => ()\n)\n");
  WiringState state;
  std::ostringstream errors;
  // Cleared so that the text compared below comes from this load alone.
  mLog.clear();
  EXPECT_FALSE(state.loadVehicle("Broken", errors));
  const std::string path = root() + "/Vehicles//Broken.wst";
  const std::string said = mLog.text();
  EXPECT_NE(said.find("WiringState::load(" + path + "): the document could not be read:\n"), std::string::npos) << said;
  EXPECT_NE(said.find("compile error in file " + path + " at line 3 "), std::string::npos)
      << "the reader's message names the line: " << said;
  EXPECT_NE(errors.str(), "");
  EXPECT_NE(said.find(errors.str()), std::string::npos) << "the caller's stream gets the same message";

  mLog.clear();
  EXPECT_FALSE(state.loadVehicle("Nothing", errors));
  EXPECT_EQ(mLog.text().find("could not be read"), std::string::npos) << mLog.text();
}

TEST_F(WiringFilesTest, WiresThatCannotBeReconnectedAreDropped) {
  WiringState state;
  makeScout(state);
  const int timer = state.getLogicProxy(0)->getID();
  const int lamp = state.getLogicProxy(1)->getID();
  // No component has ID 99. addWire() accepts the wire all the same, and the loss happens on
  // loading, when the IDs are mapped to new ones.
  state.addWire(timer, 99, 'c')->setName("stray");
  state.addWire(lamp, timer, 's')->setName("back");
  // A vanished class: its component is skipped and its wires go.
  addLogic("Relay", "gate/b/c/1/0/1", "Open");
  const int relay = addComponent(state, "Relay")->getID();
  state.addWire(relay, lamp, 's')->setName("relay");
  std::ostringstream errors;
  ASSERT_TRUE(state.save(errors));
  // Removed between saving and loading, so the document still names a class that the catalogue no
  // longer knows.
  removePrototype("Relay");
  WiringState back;
  ASSERT_TRUE(back.loadVehicle("Scout", errors));
  EXPECT_TRUE(mLog.contains("WiringState::remapIDs(): wire stray names no component 99, dropped\n"));
  EXPECT_TRUE(mLog.contains("Found obsolete component, event or property for vehicle Scout\n"));
  // Nothing follows the dots because the wire was never given an event or a property. The
  // component's name is still known although the component itself was skipped.
  EXPECT_TRUE(mLog.contains("Wire relay from Relay1. to Lamp1. deleted because component Relay is obsolete\n"));
  // Four wires were saved: glow, stray, back and relay. The second and the fourth go, and the
  // others keep their order.
  ASSERT_EQ(back.getWireCount(), 2);
  EXPECT_EQ(static_cast<const WiringState&>(back).getWire(0).getName(), "glow");
  EXPECT_EQ(static_cast<const WiringState&>(back).getWire(1).getName(), "back");
  EXPECT_EQ(back.getLogicComponentCount(), 2);
}

// A load that drops damaged parts keeps the document as it was beside it
// before anything can be saved over it, and says so on the console line;
// a whole document keeps no copy.
TEST_F(WiringFilesTest, ADamagedDocumentIsKeptAsItWasAndThePlayerIsToldWhatWasDropped) {
  WiringState state;
  makeScout(state);
  std::ostringstream errors;
  ASSERT_TRUE(state.save(errors));
  const std::string path = root() + "/Vehicles/Scout.wst";
  WiringState whole;
  // Empties the queue, so that the check after the load sees only what the load sent.
  takeEvents();
  ASSERT_TRUE(whole.loadVehicle("Scout", errors));
  EXPECT_FALSE(fileExists(path + ".bad"));
  EXPECT_TRUE(takeEvents().empty());

  const int timer = state.getLogicProxy(0)->getID();
  // One wire with an unknown destination and one with an unknown source, so both ends are tested.
  state.addWire(timer, 99, 'c')->setName("stray");
  state.addWire(98, timer, 'c')->setName("lost");
  ASSERT_TRUE(state.save(errors));
  // Taken before the load, as the reference for the copy.
  const std::string damaged = readFile(path);
  WiringState back;
  ASSERT_TRUE(back.loadVehicle("Scout", errors));
  EXPECT_EQ(back.getWireCount(), 1);
  EXPECT_EQ(readFile(path + ".bad"), damaged);
  // The logged path has a double slash from the empty user name, while the test's own path has
  // one; both lead to the same file.
  EXPECT_TRUE(mLog.contains("WiringState::load(" + root() + "/Vehicles//Scout.wst): the document was damaged; kept a copy as " +
                            root() + "/Vehicles//Scout.wst.bad\n"))
      << mLog.text();
  const std::vector<Event> events = takeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, EvDoDisplayConsoleString);
  // One event covers the whole load: the dropped wires are joined by commas in the order in which
  // they were added.
  EXPECT_EQ(events[0].s, "damaged Scout: wire stray, wire lost; copy " + root() + "/Vehicles//Scout.wst.bad");

  // The player's next save replaces the document; the copy stays as it was.
  back.setDescription("changed");
  ASSERT_TRUE(back.save(errors)) << errors.str();
  EXPECT_NE(readFile(path), damaged);
  EXPECT_EQ(readFile(path + ".bad"), damaged);
}

// A text or name longer than the reader takes loses its end: the load keeps
// the document as it was and tells the player the line, as for a dropped
// part, before a save can write the cut text. A token that just fits is
// whole.
TEST_F(WiringFilesTest, ATokenTooLongToReadIsDamageWithACopy) {
  WiringState state;
  makeScout(state);
  std::ostringstream errors;
  ASSERT_TRUE(state.save(errors));
  const std::string path = root() + "/Vehicles/Scout.wst";
  const std::string saved = readFile(path);
  // Offset of the opening quote, so one further on is inside the string; the other offset is the
  // start of the first line after the opening bracket, where a whole new term can go.
  const size_t description = saved.find("\"Seeks and ");
  const size_t firstTerm = saved.find("(\n") + 2;
  ASSERT_NE(description, std::string::npos) << saved;
  struct Case {
    const char* what;
    size_t at;
    std::string inserted;
    bool cut;
  } cases[] = {
      {"a string", description + 1, std::string(4097, 'x'), true},
      {"a term name", firstTerm, "    " + std::string(4097, 'n') + " => 1,\n", true},
      {"a number", firstTerm, "    big => " + std::string(4097, '7') + ",\n", true},
      {"a string that just fits", description + 1, std::string(99 - 10, 'x'), false},
  };
  // Each row damages a fresh copy of the saved text, so no row builds on the damage of the one
  // before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string damaged = saved;
    damaged.insert(c.at, c.inserted);
    writeFile(path, damaged);
    // Without this, a copy left by the previous row would spoil the check that a whole document
    // keeps none.
    std::remove((path + ".bad").c_str());
    // Lines count from 1, so this is one more than the line breaks before the insertion. The
    // inserted text has no break ahead of its long token, which therefore lies on that very line.
    const long line = 1 + std::count(damaged.begin(), damaged.begin() + static_cast<long>(c.at), '\n');
    takeEvents();
    WiringState back;
    // A cut token does not fail the load, which is why the player has to be told.
    ASSERT_TRUE(back.loadVehicle("Scout", errors));
    const std::vector<Event> events = takeEvents();
    if (!c.cut) {
      EXPECT_FALSE(fileExists(path + ".bad"));
      EXPECT_TRUE(events.empty());
      continue;
    }
    EXPECT_EQ(readFile(path + ".bad"), damaged);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].s, "damaged Scout: the end of a long text on line " + std::to_string(line) + "; copy " +
                               root() + "/Vehicles//Scout.wst.bad");
    ASSERT_TRUE(back.save(errors)) << errors.str();
    EXPECT_EQ(readFile(path + ".bad"), damaged) << "the save leaves the copy as it was";
  }
}

TEST_F(WiringFilesTest, SnapshotsReplaceEachOther) {
  WiringState state;
  makeScout(state);
  ASSERT_TRUE(state.snapshot("x"));
  // The X's are part of the real file name and are not replaced by other characters, so both
  // snapshots go to the same path.
  const std::string path = std::string(vesk_getprefsdir()) + "/ScoutXXXXXX.snap";
  // The tag appears in brackets, and a null tag leaves the brackets out. The comparison stops at
  // the opening parenthesis, leaving the rest of the line unchecked.
  EXPECT_TRUE(mLog.contains("WiringState::snapshot() [x] saved vehicle snapshot to " + path + " ("));
  ASSERT_TRUE(state.snapshot(nullptr));
  EXPECT_TRUE(mLog.contains("WiringState::snapshot() saved vehicle snapshot to " + path + " ("));
  int snaps = 0;
  // The comparison adds 1 for a name containing .snap and 0 for any other.
  for (const std::string& name : listDir(vesk_getprefsdir())) snaps += name.find(".snap") != std::string::npos;
  EXPECT_EQ(snaps, 1);
  EXPECT_TRUE(state.isDirty());  // a snapshot leaves the state alone
}

}  // namespace
}  // namespace qvtest
