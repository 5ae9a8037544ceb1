// The demo model damaged in every way a file on disk can be: cut at every
// chunk boundary and inside values, and with thousands of single bytes
// changed. Each damaged file either loads or is refused with a report; none
// crashes, hangs, trips the sanitizers or fires an assertion.

#include "CobFixtures.h"
#include "EngineFlags.h"
#include "TestWorld.h"
#include "graphics/Parser.h"
#include "graphics/PhysicsRecord.h"
#include "graphics/Structure.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

std::string demoModel() {
  return cobtest::fromSource(qvtest::readFile(qvtest::sourceDir() + "/data/models/demo/beacon.model"));
}

// Loads the bytes under a fresh name; answers whether they loaded, and on
// a refusal checks the report and the emptied structure.
// The folder of a test's damaged files, each filed under a name of its own.
struct CorpusFile {
  std::string folder = qvtest::makeTempDir("qvcorpus");
  int made = 0;
};

bool loadsOrIsRefused(CorpusFile& file, const std::string& bytes, const std::string& what) {
  EngineFlags flags;
  TestWorld world;
  qvtest::AssertRecorder asserts;
  qvtest::LogCapture log("e");
  const std::string name = cobtest::freshName("models/corpus");
  const std::string path = file.folder + "/" + std::to_string(++file.made) + ".cob";
  qvtest::writeFile(path, bytes);
  AssetTree::getInstance()->insert(name, new FilesystemFile(path));
  graphics::Structure structure;
  graphics::PhysicsRecord physics;
  const bool loaded = Parser::load(name, structure, &physics);
  // A model is never a reason to stop the game.
  EXPECT_EQ(asserts.count(), 0u) << what << ": " << log.text();
  if (loaded) return true;
  EXPECT_TRUE(log.contains("CORRUPTED ASSET?: '" + name + "': ") || log.contains("Not a V00.01") ||
              log.contains("MISSING ASSET?: "))
      << what << ": " << log.text();
  EXPECT_TRUE(structure.getTopGroup().getSubModels().empty() && structure.getTopGroup().getSubGroups().empty())
      << what;
  EXPECT_TRUE(world.helpers.empty()) << what;
  return false;
}

// Offsets of the chunk headers of a well-formed file.
std::vector<size_t> chunkStarts(const std::string& bytes) {
  std::vector<size_t> starts;
  size_t pos = 32;
  while (pos + 20 <= bytes.size()) {
    starts.push_back(pos);
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= uint32_t(uint8_t(bytes[pos + 16 + i])) << (8 * i);
    if (bytes.compare(pos, 4, "END ") == 0) break;
    pos += 20 + length;
  }
  return starts;
}

}  // namespace

TEST(CobCorpus, TheDemoModelLoadsWhole) {
  CorpusFile file;
  EXPECT_TRUE(loadsOrIsRefused(file, demoModel(), "whole"));
}

TEST(CobCorpus, CutsAtChunkBoundariesAndInsideValuesAreRefused) {
  CorpusFile file;
  const std::string whole = demoModel();
  const std::vector<size_t> starts = chunkStarts(whole);
  ASSERT_GT(starts.size(), 10u);
  for (size_t start : starts)
    for (size_t offset : {size_t(0), size_t(3), size_t(12), size_t(21), size_t(26)}) {
      const size_t cut = start + offset;
      if (cut >= whole.size()) continue;
      EXPECT_FALSE(loadsOrIsRefused(file, whole.substr(0, cut), "cut at " + std::to_string(cut)));
    }
}

TEST(CobCorpus, SingleByteChangesLoadOrAreRefused) {
  CorpusFile file;
  const std::string whole = demoModel();
  std::mt19937 random(20261215);
  std::uniform_int_distribution<size_t> where(0, whole.size() - 1);
  std::uniform_int_distribution<int> value(0, 255);
  int refused = 0;
  const int kChanges = 2000;
  for (int i = 0; i < kChanges; ++i) {
    std::string bytes = whole;
    const size_t at = where(random);
    // Mostly the interesting values: counts and lengths going negative or huge.
    const int kinds[] = {value(random), 0xFF, 0x7F, 0x80, 0x00};
    bytes[at] = static_cast<char>(kinds[i % 5]);
    if (!loadsOrIsRefused(file, bytes, "byte " + std::to_string(at))) ++refused;
  }
  EXPECT_GT(refused, 0);
  EXPECT_LT(refused, kChanges);
}
