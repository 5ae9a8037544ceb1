// Every wiring document of docs/ (a block fenced "wst") is a vehicle an
// author can use as it stands: the author's tools turn it into its class
// (vehiclegen, then icec, run from the build's bin/ folder as tools.md
// says), and the game loads it with the game folder's own component
// classes, keeps every component and wire, writes its class with the
// game's template and compiles it, without an error in the log.

#include "DocPages.h"

#include "../wiring/GameCatalogue.h"
#include "../wiring/WiringStateSupport.h"
#include "ScriptFolder.h"

#include "app/StartupValues.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "template/Kintrovash.h"
#include "wiring/MatchFacts.h"
#include "wiring/WiringState.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kFence = "wst";
constexpr const char* kUser = "doc";

struct Document {
  std::string where;  // page:line
  std::string name;   // the vehicle's name, from its name term
  std::string text;
};

std::vector<Document> documents() {
  std::vector<Document> found;
  static const std::regex kName("^\\s*name\\s*=>\\s*\"([A-Za-z_][A-Za-z0-9_]*)\"", std::regex::multiline);
  for (const docstest::DocPage& page : docstest::docPages()) {
    for (const docstest::FencedBlock& block : page.blocks()) {
      if (block.info != kFence) continue;
      Document document{page.name + ":" + std::to_string(block.line), "", block.text};
      std::smatch name;
      if (std::regex_search(block.text, name, kName)) document.name = name[1].str();
      found.push_back(document);
    }
  }
  return found;
}

// The number of list terms of the document's term.
int countOf(const Kintrovash::List& document, const char* key) {
  Kintrovash::List terms;
  document.getList(key, terms);
  int count = 0;
  for (auto it = terms.beginLists(); it != terms.endLists(); it.next()) ++count;
  return count;
}

qvtest::ChildResult runTool(const std::vector<std::string>& args) {
  return qvtest::runInChild([&] { return qvtest::execProgram(args); });
}

// A game folder of the test's own with the built game's classes, models
// and template, the vehicles of the user "doc" going into it.
class DocWiringDocuments : public ::testing::Test {
protected:
  void SetUp() override {
    registerDebugFlags();
    for (const char* name : {"Components", "models", "textures", "sounds"}) {
      ASSERT_EQ(::symlink((qvtest::gameDir() + "/" + name).c_str(), (folder.path() + "/" + name).c_str()), 0) << name;
    }
    fs::create_directories(folder.path() + "/Vehicles/" + kUser);
    for (const auto& entry : fs::directory_iterator(qvtest::gameDir() + "/Vehicles")) {
      if (entry.path().extension() != ".vmf") continue;
      const fs::path link = fs::path(folder.path()) / "Vehicles" / entry.path().filename();
      ASSERT_EQ(::symlink(entry.path().c_str(), link.c_str()), 0) << link;
    }
    ASSERT_TRUE(qvtest::writeFile(folder.path() + "/text/codegen.mac",
                                  qvtest::readFile(qvtest::sourceDir() + "/data/text/codegen.mac")));
    user.mUser = kUser;
    mSavedUser = MatchFacts::install(&user);
    qvtest::readGameCatalogue(catalog);
  }
  void TearDown() override {
    MatchFacts::install(mSavedUser);
    World::Free();
  }

  qvtest::ScriptFolder folder;
  qvtest::PrototypeTable catalog;
  qvtest::RecordingMatchHost user;
  MatchFacts* mSavedUser = nullptr;
};

}  // namespace

TEST_F(DocWiringDocuments, EveryDocumentLoadsGeneratesAndCompiles) {
  const std::vector<Document> found = documents();
  ASSERT_FALSE(found.empty()) << "no block fenced \"" << kFence << "\" in docs/";
  for (const Document& document : found) {
    SCOPED_TRACE(document.where);
    ASSERT_FALSE(document.name.empty()) << "the document has no name term";
    const std::string base = folder.path() + "/Vehicles/" + kUser + "/" + document.name;
    ASSERT_TRUE(qvtest::writeFile(base + ".wst", document.text));
    Kintrovash::List parsed;
    std::ostringstream readErrors;
    ASSERT_TRUE(parsed.readFile(base + ".wst", readErrors)) << readErrors.str();

    // The author's tools, as tools.md gives their command lines.
    const std::string tools = qvtest::makeTempDir("qvdoctools");
    const std::string source = tools + "/" + document.name + ".ice";
    const qvtest::ChildResult generated =
        runTool({std::string(QV_BIN_DIR) + "/vehiclegen", "--game", qvtest::gameDir(), base + ".wst", source});
    EXPECT_TRUE(generated.exited && generated.status == 0) << generated.err;
    EXPECT_EQ(generated.err, "");
    const qvtest::ChildResult compiled =
        runTool({std::string(QV_BIN_DIR) + "/icec", "--game", qvtest::gameDir(), source});
    EXPECT_TRUE(compiled.exited && compiled.status == 0) << compiled.err << compiled.out;
    EXPECT_TRUE(fs::exists(tools + "/" + document.name + ".vmf"));

    // The game's own load, save and compile.
    qvtest::LogCapture log("e");
    WiringState state;
    std::string errors;
    ASSERT_TRUE(state.loadVehicle(document.name, errors)) << errors << log.text();
    EXPECT_EQ(errors, "");
    EXPECT_EQ(state.getComponentCount(), countOf(parsed, "components")) << log.text();
    EXPECT_EQ(state.getWireCount(), countOf(parsed, "wires")) << log.text();
    state.setDirty(true);
    EXPECT_TRUE(state.saveAndCompile(errors)) << errors << log.text();
    EXPECT_EQ(errors, base + ".ice: compiled OK.");
    EXPECT_EQ(log.text(), "") << "loading, generating and compiling the document logs no error";
  }
}
