/*
 * Checks how the bank of loaded models caches: a name in any case finds the same entry, structure
 * and physics data come from one load, and a failed load leaves nothing behind. The tests share
 * the one bank from getInstance, so each uses a model name of its own to be sure of a first load.
 * Loads are counted from captured log lines, which is why the capture starts before the first
 * request.
 */
#include "CobFixtures.h"
#include "EngineFlags.h"
#include "assets/AssetTree.h"
#include "graphics/PhysicsRecord.h"
#include "graphics/Structure.h"
#include "graphics/StructureBank.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

namespace {

const char kPhysical[] = "mesh body {\n quad 1 1\n texture white.tga\n}\nfootprint 2 2 0 0 0\n"
                         "physics {\n mass 50\n velocity 0 0 1\n}\n";

// Counts lines, not occurrences: a line holding the fragment twice adds 1.
int count(const qvtest::LogCapture& log, const std::string& fragment) {
  int n = 0;
  for (const std::string& line : log.lines()) n += line.find(fragment) != std::string::npos;
  return n;
}

}  // namespace

TEST(StructureBank, NamesInAnyCaseShareOneEntryAndOneLoad) {
  EngineFlags flags;
  cobtest::fileModel("models/banktank.cob", cobtest::fromSource(kPhysical));
  StructureBank* bank = StructureBank::getInstance();
  qvtest::LogCapture log("i");
  graphics::Structure* mixed = bank->getStructure("Models/BankTank.COB");
  ASSERT_NE(mixed, nullptr);
  EXPECT_EQ(bank->getStructure("models/banktank.cob"), mixed);
  EXPECT_EQ(count(log, "Loading filename 'models/banktank.cob'"), 1) << "one load, lower-cased: " << log.text();

  // The bank hands out the PhysicsSink interface, and the cast to PhysicsRecord gives access to
  // the values read from the source above, such as mass 50.
  auto* physics = dynamic_cast<graphics::PhysicsRecord*>(bank->getPhysicsData("MODELS/banktank.cob"));
  ASSERT_NE(physics, nullptr);
  EXPECT_FLOAT_EQ(physics->getMass(), 50);
  EXPECT_FLOAT_EQ(physics->getInitialVelocity().z, 1);
  EXPECT_EQ(physics->getFootprints().size(), 1u);
}

TEST(StructureBank, PhysicsDataOfAnUnloadedNameLoadsIt) {
  EngineFlags flags;
  cobtest::fileModel("models/bankfirst.cob", cobtest::fromSource(kPhysical));
  StructureBank* bank = StructureBank::getInstance();
  qvtest::LogCapture log("i");
  graphics::PhysicsSink* physics = bank->getPhysicsData("models/BankFirst.cob");
  ASSERT_NE(physics, nullptr);
  graphics::Structure* structure = bank->getStructure("models/bankfirst.cob");
  ASSERT_NE(structure, nullptr);
  // The same pointer as before the structure was asked for shows that the second request did not
  // build a new record.
  EXPECT_EQ(bank->getPhysicsData("models/bankfirst.cob"), physics);
  EXPECT_EQ(count(log, "Loading filename 'models/bankfirst.cob'"), 1) << log.text();
}

TEST(StructureBank, AFileThatFailsIsTriedAgainOnEachRequest) {
  EngineFlags flags;
  StructureBank* bank = StructureBank::getInstance();
  qvtest::LogCapture log("e");
  EXPECT_EQ(bank->getStructure("models/bankmissing.cob"), nullptr);
  EXPECT_EQ(bank->getPhysicsData("models/bankmissing.cob"), nullptr);
  // One error line for each request: a remembered failure would leave only the first, and would
  // also make the request below miss the file once it is there.
  EXPECT_EQ(log.lines().size(), 2u) << "tried twice";
  cobtest::fileModel("models/bankmissing.cob", cobtest::fromSource(kPhysical));
  EXPECT_NE(bank->getStructure("models/bankmissing.cob"), nullptr) << "found once it exists";
}

TEST(StructureBank, TheInstalledFactoryMakesTheRecords) {
  EngineFlags flags;
  struct Counting : graphics::PhysicsRecord {
    // A local class cannot have a static data member, so the count lives in a static of this
    // function.
    static int& made() {
      static int count = 0;
      return count;
    }
    Counting() { ++made(); }
  };
  StructureBank::setPhysicsFactory([] { return std::make_unique<Counting>(); });
  cobtest::fileModel("models/bankfactory.cob", cobtest::fromSource(kPhysical));
  graphics::PhysicsSink* physics = StructureBank::getInstance()->getPhysicsData("models/bankfactory.cob");
  // The factory is taken out before the checks, so that models loaded by later tests do not go
  // through it.
  StructureBank::setPhysicsFactory(nullptr);
  EXPECT_EQ(Counting::made(), 1);
  EXPECT_NE(dynamic_cast<Counting*>(physics), nullptr);
}

// A loose model file with capitals in its name, on a file system that tells
// cases apart, is opened by that name; the cache still answers every
// spelling with the one entry.
TEST(StructureBank, ALooseFileWithCapitalsIsOpenedByItsOwnName) {
  EngineFlags flags;
  AssetTree* tree = AssetTree::getInstance();
  const std::string savedDirectory = tree->getProgramDirectory();
  const std::string directory = qvtest::makeTempDir("qvbank");
  ASSERT_EQ(::mkdir((directory + "/loosemodels").c_str(), 0755), 0);
  ASSERT_TRUE(qvtest::writeFile(directory + "/loosemodels/BankCaps.cob", cobtest::fromSource(kPhysical)));
  tree->setProgramDirectory(directory);
  StructureBank* bank = StructureBank::getInstance();
  qvtest::LogCapture log("i");
  graphics::Structure* caps = bank->getStructure("loosemodels/BankCaps.cob");
  // EXPECT rather than ASSERT from here on, because leaving early would skip the last line and
  // keep the temporary folder as the program directory for later tests.
  EXPECT_NE(caps, nullptr) << log.text();
  // No file has this spelling where cases differ, so the answer has to come from the entry made
  // above.
  EXPECT_EQ(bank->getStructure("LooseModels/bankcaps.COB"), caps);
  EXPECT_EQ(count(log, "Loading filename 'loosemodels/BankCaps.cob'"), 1) << log.text();
  auto* physics = dynamic_cast<graphics::PhysicsRecord*>(bank->getPhysicsData("loosemodels/bankcaps.cob"));
  EXPECT_NE(physics, nullptr);
  tree->setProgramDirectory(savedDirectory);
}
