/*
 * Tests how the code manager finds class files, loads them, keeps them by class name and lets them
 * go. Builders make small VMF files, the tests write them into game folders, and loadClass() or
 * loadVMF() returns a status and fills in a class ID. The manager is a single shared instance, so
 * its search path and entries outlast a test; tests that change the path put it back. Later tests
 * follow reference counts: erasing an entry forgets the name, but the code and its classes live on
 * while something holds them.
 */
#include "VmfTestSupport.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using qvtest::VmfBuilder;

namespace {

// A file that defines one class of that name (and nothing else).
std::string classFile(const std::string& name, uint16_t methods = 0) {
  // The class has local ID 1 and no parent (0), and its method range ends before `methods`. The
  // methods share the last argument 0, so one code byte serves them all.
  VmfBuilder file;
  file.defineClass(1, name, 0, {0, 0}, {0, methods});
  for (uint16_t id = 0; id < methods; ++id) file.method(id, "m" + std::to_string(id), 0);
  return file.code("\xAF").bytes();
}

// A file that defines `name` and uses `other` as an external class.
std::string userFile(const std::string& name, const std::string& other) {
  // The class doesn't derive from the external one, but loading still needs it: a file whose
  // external class can't be loaded fails as a whole.
  VmfBuilder file;
  file.externalClass(2, other).defineClass(1, name, 0, {0, 0}, {0, 0});
  return file.bytes();
}

class VmCodeManagerTest : public qvtest::GameFolderTest {
protected:
  VmCodeManager& manager() { return VmCodeManager::getInstance(); }
  // Loose game files are named by their path under the program directory.
  static std::string gameFile(const std::string& relative) { return relative; }
};

}  // namespace

TEST(VmCodeManagerSearchPath, DirectoriesEndInExactlyOneSlash) {
  VmCodeManager& manager = VmCodeManager::getInstance();
  EXPECT_STREQ(VmCodeManager::getDefaultSearchPath(),
               "Vehicles;Components/Physical;Components/Logical;Include;Scenarios");
  // One directory comes without a slash and one with it; both must end in exactly one.
  manager.setSearchPath("Vehicles;Include/");
  EXPECT_EQ(manager.getSearchDirectories(), (std::vector<std::string>{"Vehicles/", "Include/"}));
  EXPECT_EQ(manager.getSearchPath(), "Vehicles/;Include/");
  // Feeding the manager its own output must change nothing, otherwise saving and restoring a path
  // would keep adding slashes.
  manager.setSearchPath(manager.getSearchPath());
  EXPECT_EQ(manager.getSearchPath(), "Vehicles/;Include/");
  manager.setSearchPath("A;;B");
  // An empty element stays empty. Adding a slash to it would turn it into the root directory.
  EXPECT_EQ(manager.getSearchDirectories(), (std::vector<std::string>{"A/", "", "B/"}));
  // The manager is shared, so the default path is restored for the tests that follow.
  manager.setSearchPath(VmCodeManager::getDefaultSearchPath());
  EXPECT_EQ(manager.getSearchPath(), "Vehicles/;Components/Physical/;Components/Logical/;Include/;Scenarios/");
}

TEST_F(VmCodeManagerTest, ClassesAreFoundAlongTheSearchPathAndThenFromMemory) {
  // The folder is third on the default path, so the two before it are passed over first.
  writeClass("Components/Logical", "Lamp", classFile("Lamp"));
  qvtest::LogCapture log("ev");
  VmClassID id = kNoClassID;
  ASSERT_EQ(manager().loadClass("Lamp", id), VmCodeManager::kFound);
  EXPECT_TRUE(log.contains("VmCodeManager::loadClass(" + gameFile("Components/Logical/Lamp.vmf") +
                           "): attempting to load VMF"));
  VmClass* lamp = manager().checkClass(id);
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->getName(), "Lamp");
  EXPECT_EQ(manager().getCode("lamp")->getName(), gameFile("Components/Logical/Lamp.vmf"));

  // From memory, under any letter case, even with the file gone.
  ASSERT_EQ(std::remove(gameFile("Components/Logical/Lamp.vmf").c_str()), 0);
  VmClassID again = kNoClassID;
  EXPECT_EQ(manager().loadClass("LAMP", again), VmCodeManager::kFound);
  EXPECT_EQ(again, id);
  // With an empty path the lookup goes by class name alone and reads no file.
  EXPECT_EQ(manager().findClass("lAmP", "", again), VmCodeManager::kFound);
}

TEST_F(VmCodeManagerTest, AClassWithoutFileIsNotFound) {
  qvtest::LogCapture log("ew");
  VmClassID id = kNoClassID;
  EXPECT_EQ(manager().loadClass("Nowhere", id), VmCodeManager::kNotFound);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Warn: VmCodeManager::loadClass(Nowhere) couldn't find VMF file"});
  // The failed load left no entry behind, so a later lookup reports a plain miss, not an error.
  EXPECT_EQ(manager().findClass("Nowhere", "", id), VmCodeManager::kNotFound);
}

TEST_F(VmCodeManagerTest, OnlyIdentifiersAreLookedForAsFiles) {
  // A class file outside the search path's folders that a crafted name
  // would reach.
  const std::string outside = qvtest::makeTempDir("qvoutside");
  ASSERT_TRUE(qvtest::writeFile(outside + "/Evil.vmf", classFile("Evil")));
  // This file does exist below a search folder, so "Sub/Inner" must be refused for its slash, not
  // because nothing is there.
  writeClass("Vehicles/Sub", "Inner", classFile("Inner"));
  // Going up from the root stays at the root, so surplus steps do no harm and the path reaches the
  // outside folder from any ordinary working directory.
  const std::string up = "../../../../../../../../../../.." + outside + "/Evil";
  for (const std::string& name : {up, outside + "/Evil", std::string("Sub/Inner"), std::string("Sub\\Inner"),
                                  std::string(""), std::string("9lives"), std::string("a.b"), std::string("a b")}) {
    // A new capture for each name makes the check exact: a single line, and no "couldn't find"
    // message that a file search would add.
    qvtest::LogCapture log;
    VmClassID id = kNoClassID;
    EXPECT_EQ(manager().loadClass(name, id), VmCodeManager::kNotFound) << name;
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"VmCodeManager::loadClass(" + name + "): not a class name, no file looked for"});
  }
  // An underscore may come first and a digit may follow a letter, while "9lives" above shows that
  // a digit can't lead.
  for (const char* name : {"_Under", "Car2", "x"}) EXPECT_TRUE(VmCodeManager::isClassName(name)) << name;
}

TEST_F(VmCodeManagerTest, ClassesByFilePath) {
  writeClass("Vehicles", "Racer", classFile("Racer"));
  writeClass("Other", "Racer", classFile("Racer"));
  VmClassID id = kNoClassID;
  ASSERT_EQ(manager().loadVMF("Vehicles/Racer", id), VmCodeManager::kFound);  // ".vmf" is added
  VmClassID same = kNoClassID;
  EXPECT_EQ(manager().loadVMF("Vehicles/Racer.vmf", same), VmCodeManager::kFound);
  EXPECT_EQ(same, id);

  qvtest::LogCapture log;
  // The class name comes from the file name, and a name can belong to one file at a time. The
  // class loaded first stays, and the second file is reported as a conflict.
  EXPECT_EQ(manager().loadVMF("Other/Racer.vmf", same), VmCodeManager::kConflict);
  EXPECT_EQ(log.text(), "VmCodeManager::findClass(Racer, Other/Racer.vmf) found duplicate class name:\n  first  from " +
                            gameFile("Vehicles/Racer.vmf") + "\n  second from " + gameFile("Other/Racer.vmf") + "\n");
  log.clear();
  // A missing file whose class name is already taken also counts as a conflict; the log tells the
  // two cases apart. With a free name, as for Speedy below, the answer is kNotFound.
  EXPECT_EQ(manager().loadVMF("Gone/Racer.vmf", same), VmCodeManager::kConflict);
  EXPECT_EQ(log.text(),
            "VmCodeManager::findClass(Racer, Gone/Racer.vmf): file not found, and classname conflicts "
            "with existing class from " +
                gameFile("Vehicles/Racer.vmf") + "\n");
  log.clear();
  EXPECT_EQ(manager().loadVMF("Gone/Speedy.vmf", same), VmCodeManager::kNotFound);
  EXPECT_EQ(log.text(), "VmCodeManager::loadVMF(Gone/Speedy.vmf) couldn't open file\n");
  forget("Speedy");

  // Paths outside the game's files only with the file-system flag.
  const std::string outside = qvtest::makeTempDir("qvoutside");
  ASSERT_TRUE(qvtest::writeFile(outside + "/Loner.vmf", classFile("Loner")));
  forget("Loner");
  log.clear();
  EXPECT_EQ(manager().loadVMF(outside + "/Loner.vmf", same), VmCodeManager::kNotFound);
  EXPECT_TRUE(log.contains("filename does not specify a game asset file"));
  // The same path now loads, so the refusal above left nothing in the way.
  EXPECT_EQ(manager().loadVMF(outside + "/Loner.vmf", same, true), VmCodeManager::kFound);
}

TEST_F(VmCodeManagerTest, AFileMustDefineTheClassItIsLoadedFor) {
  writeClass("Vehicles", "Wrong", classFile("Other"));
  qvtest::LogCapture log;
  VmClassID id = kNoClassID;
  // kFailed means that a file was found but couldn't be used, unlike kNotFound, where there was no
  // file to read.
  EXPECT_EQ(manager().loadClass("Wrong", id), VmCodeManager::kFailed);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"VmCodeManager::loadClass(Wrong, " + gameFile("Vehicles/Wrong.vmf") +
                                                  ") couldn't find definition for class Wrong"});
  // Refused files leave no entry: the next request reads the file again.
  EXPECT_EQ(manager().getCode("Wrong"), nullptr);
  EXPECT_EQ(manager().findClass("Wrong", "", id), VmCodeManager::kNotFound);
  // With the file corrected the same request succeeds without an erase() in between.
  writeClass("Vehicles", "Wrong", classFile("Wrong"));
  EXPECT_EQ(manager().loadClass("Wrong", id), VmCodeManager::kFound);
}

TEST_F(VmCodeManagerTest, ClassesThatUseEachOtherCannotBeLoaded) {
  // Loading Ping needs Pong, and loading Pong asks for Ping again while its entry is still
  // unfinished. That lookup reports an error entry instead of recursing forever, so Pong fails
  // first and Ping after it.
  writeClass("Vehicles", "Ping", userFile("Ping", "Pong"));
  writeClass("Vehicles", "Pong", userFile("Pong", "Ping"));
  // The first request misses on a path without the files. The same name must then be searched for
  // again once the path is restored.
  manager().setSearchPath("Mine");
  qvtest::LogCapture log;
  VmClassID id = kNoClassID;
  EXPECT_EQ(manager().loadClass("Ping", id), VmCodeManager::kNotFound);  // not on this search path
  manager().setSearchPath(VmCodeManager::getDefaultSearchPath());
  log.clear();
  EXPECT_EQ(manager().loadClass("Ping", id), VmCodeManager::kFailed);
  EXPECT_TRUE(log.contains("VmCodeManager::findClass(Ping, ) found error entry\n"));
  EXPECT_TRUE(
      log.contains("ClassReader::readData(" + gameFile("Vehicles/Pong.vmf") + ") couldn't load external class Ping\n"));
  EXPECT_TRUE(log.contains("VmCodeManager::loadClass(Pong, " + gameFile("Vehicles/Pong.vmf") + ") couldn't load\n"));
  EXPECT_TRUE(log.contains("VmCodeManager::loadClass(Ping, " + gameFile("Vehicles/Ping.vmf") + ") couldn't load\n"));
  // Neither half of the cycle may leave an entry, or later requests for these names would keep
  // failing.
  EXPECT_EQ(manager().getCode("Ping"), nullptr);
  EXPECT_EQ(manager().getCode("Pong"), nullptr);
  EXPECT_EQ(manager().getSearchPath(), "Vehicles/;Components/Physical/;Components/Logical/;Include/;Scenarios/");
}

TEST_F(VmCodeManagerTest, AnErasedClassIsReadAgainWithANewID) {
  writeClass("Vehicles", "Buggy", classFile("Buggy", 1));
  VmClassID oldID = kNoClassID;
  ASSERT_EQ(manager().loadClass("Buggy", oldID), VmCodeManager::kFound);
  RCPtr<VmCode> running = manager().getCode("Buggy");  // as a machine running it holds it

  // The new file has two methods instead of one, so the counts below tell which version a class
  // came from.
  writeClass("Vehicles", "Buggy", classFile("Buggy", 2));
  qvtest::LogCapture log("ewi");
  // Entries are erased under any letter case, as they are looked up; the log shows the name as it
  // was given.
  manager().erase("buggy");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Info: VmCodeManager::erase(buggy)"});
  VmClassID newID = kNoClassID;
  ASSERT_EQ(manager().loadClass("Buggy", newID), VmCodeManager::kFound);
  EXPECT_NE(newID, oldID);
  EXPECT_EQ(manager().checkClass(newID)->getMethods().count(), 2);

  // The old code keeps its class and ID for as long as it is used.
  VmClass* old = manager().checkClass(oldID);
  // Both versions exist side by side: the name leads to the new class, while the old ID still
  // leads to the old one through `running`.
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->getCode(), running.get());
  EXPECT_EQ(old->getMethods().count(), 1);

  log.clear();
  manager().erase("Gone");
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Warn: VmCodeManager::erase(Gone) didn't find entry"});
}

TEST_F(VmCodeManagerTest, AnErasedCodeIsFreedWhenTheLastUserLetsGo) {
  // One file with a class and a subclass of it, so methods of the code sit
  // in two of its classes; a second file's class derives from the first.
  VmfBuilder family;
  // The subclass in the next line names local class 1 as its parent. Its own range {2, 3} holds
  // just "boost", and "go" overrides inherited ID 1.
  family.defineClass(1, "Buggy", 0, {0, 0}, {0, 2}).method(0, "init", 0).method(1, "go", 1);
  family.defineClass(2, "FastBuggy", 1, {0, 0}, {2, 3}).method(2, "boost", 2).method(1, "go", 3);
  writeClass("Vehicles", "Buggy", family.code("\xAF\xAF\xAF\xAF").bytes());
  VmfBuilder user;
  // External class 2 is the parent here, so Racer's new method takes ID 2, right after Buggy's 0
  // and 1.
  user.externalClass(2, "Buggy").defineClass(1, "Racer", 2, {0, 0}, {2, 3}).method(2, "race", 0);
  writeClass("Vehicles", "Racer", user.code("\xAF").bytes());

  // A machine running the code keeps it; once it lets go, the classes go
  // with their code and their IDs name nothing.
  VmClassID buggy = kNoClassID;
  ASSERT_EQ(manager().loadClass("Buggy", buggy), VmCodeManager::kFound);
  RCPtr<VmCode> running = manager().getCode("Buggy");
  const VmClassID fast = running->getClassID("FastBuggy");
  ASSERT_NE(fast, kNoClassID);
  manager().erase("Buggy");
  // The entry is gone, but `running` still holds the code. Clearing that pointer drops the last
  // reference, and both classes of the file go together.
  EXPECT_NE(manager().findClass(buggy), nullptr);
  running = nullptr;
  EXPECT_EQ(manager().findClass(buggy), nullptr);
  EXPECT_EQ(manager().findClass(fast), nullptr);

  // Recompiled and reloaded many times, each erased code is freed; a code
  // using it keeps it only as long as it lives itself.
  for (int round = 0; round < 200; ++round) {
    VmClassID racer = kNoClassID;
    // Loading Racer also brings Buggy back in as its external class, so one request refills both
    // entries.
    ASSERT_EQ(manager().loadClass("Racer", racer), VmCodeManager::kFound);
    const VmClassID base = manager().getCode("Buggy")->getClassID("Buggy");
    manager().erase("Buggy");
    // Racer's code holds Buggy's code, so the base class survives its own erase. Once Racer is
    // erased as well, both IDs must name nothing. A reference left over in either direction would
    // show in the first round.
    EXPECT_NE(manager().findClass(base), nullptr);
    manager().erase("Racer");
    ASSERT_EQ(manager().findClass(racer), nullptr) << round;
    ASSERT_EQ(manager().findClass(base), nullptr) << round;
  }
}

TEST_F(VmCodeManagerTest, DirectoriesOfAFilesSearchPathStayInTheGameFolders) {
  const std::string outside = qvtest::makeTempDir("qvoutside");
  ASSERT_TRUE(qvtest::writeFile(outside + "/Evil.vmf", classFile("Evil")));
  forget("Evil");
  VmfBuilder file;
  // Three of the four directories are refused, even "Vehicles/./y", which doesn't climb out. The
  // plain "Vehicles" at the end brings no complaint but has no Evil.vmf.
  file.searchPath(outside + ";../x;Vehicles/./y;Vehicles")
      .externalClass(2, "Evil")
      .defineClass(1, "Victim", 0, {0, 0}, {0, 0});
  writeClass("Vehicles", "Victim", file.bytes());
  qvtest::LogCapture log;
  VmClassID id = kNoClassID;
  EXPECT_EQ(manager().loadClass("Victim", id), VmCodeManager::kFailed);
  const std::string reader = "CORRUPTED ASSET?: SearchPathReader::readData(" + gameFile("Vehicles/Victim.vmf") + "): ";
  EXPECT_TRUE(log.contains(reader + "directory \"" + outside + "\" leaves the game folders; ignored\n"));
  EXPECT_TRUE(log.contains(reader + "directory \"../x\" leaves the game folders; ignored\n"));
  EXPECT_TRUE(log.contains(reader + "directory \"Vehicles/./y\" leaves the game folders; ignored\n"));
  EXPECT_TRUE(log.contains("couldn't load external class Evil"));
  // Had the outside folder been searched, Evil would have loaded and Victim with it.
  EXPECT_EQ(manager().getCode("Evil"), nullptr);
}

TEST_F(VmCodeManagerTest, StatisticsOfEveryLoadedCode) {
  writeClass("Vehicles", "Counted", classFile("Counted"));
  VmClassID id = kNoClassID;
  ASSERT_EQ(manager().loadClass("Counted", id), VmCodeManager::kFound);
  RCPtr<VmCode> code = manager().getCode("Counted");
  // Four instructions fall into a single tick, so total, average and maximum are 4 and the tick
  // count is 1. endTick() closes the tick and has to come before the report.
  for (int i = 0; i < 4; ++i) code->countInstruction();
  manager().endTick();
  EXPECT_EQ(code->getTicks(), 1);
  // The report is written under the letter c, so the filter must include it.
  qvtest::LogCapture log("ec");
  manager().printStatistics();
  EXPECT_TRUE(
      log.contains("VM instructions '" + gameFile("Vehicles/Counted.vmf") + "': total/ticks/avg/max 4 1 4 4 \n"));
}
