// Every model example of docs/ ("model" blocks) is a source cobwrite
// writes without a warning, and its footprint fits every shipped chassis
// grid, so the component it models can be placed.
#include "DocPages.h"

#include "cobwrite/CobWriter.h"
#include "cobwrite/ModelSource.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Footprint {
  float x = 0.0f;
  float y = 0.0f;
};

// The first "footprint X Y ..." line of a model source.
bool firstFootprint(const std::string& text, Footprint& found) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string word;
    if (words >> word && word == "footprint" && words >> found.x >> found.y) return true;
  }
  return false;
}

TEST(DocModelExamples, EachIsWrittenCleanlyAndFitsTheShippedChassisGrids) {
  std::vector<Footprint> grids;
  for (const char* chassis : {"hoverl", "wheelm"}) {
    Footprint grid;
    ASSERT_TRUE(firstFootprint(qvtest::readFile(qvtest::sourceDir() + "/data/models/vehicles/" + chassis + ".model"),
                               grid))
        << chassis;
    grids.push_back(grid);
  }
  int examples = 0;
  for (const docstest::DocPage& page : docstest::docPages()) {
    for (const docstest::FencedBlock& block : page.blocks()) {
      if (block.info != "model") continue;
      ++examples;
      const std::string where = page.name + ":" + std::to_string(block.line);
      ModelSource source;
      std::string error;
      ASSERT_TRUE(source.parse(block.text, error)) << where << ": " << error;
      CobWriter writer;
      std::vector<uint8_t> cob;
      std::string anim;
      ASSERT_TRUE(writer.write(source, cob, anim, error)) << where << ": " << error;
      EXPECT_TRUE(writer.warnings().empty()) << where << ": " << writer.warnings().front();
      Footprint footprint;
      ASSERT_TRUE(firstFootprint(block.text, footprint)) << where << ": a component's model needs a footprint";
      for (const Footprint& grid : grids) {
        EXPECT_LE(footprint.x, grid.x) << where;
        EXPECT_LE(footprint.y, grid.y) << where;
      }
    }
  }
  EXPECT_GE(examples, 1) << "models-and-textures.md shows a component's model";
}

}  // namespace
