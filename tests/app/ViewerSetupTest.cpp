#include "app/GameState.h"
#include "app/ViewerSetup.h"
#include "GameFiles.h"
#include "graphics/ModelPrimitive.h"
#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "support/LogCapture.h"
#include "world/ObjectPool.h"
#include "world/Visible.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
void line(const char* text) { readSetupFile(text, std::strlen(text)); }
}  // namespace

TEST(ViewerSetup, SetupLines) {
  GameState::reset();
  qvtest::LogCapture log("w");
  line("rem the arena sky\n");
  line("rem\n");
  line("   \t \n");
  line("");
  EXPECT_EQ(log.text(), "");
  qvtest::fileGameFile("models/viewersky1.cob", "sky one");
  qvtest::fileGameFile("models/viewersky2.cob", "sky two");
  line("skybox models/viewersky1.cob models/viewersky2.cob\n");
  EXPECT_TRUE(GameState::hasSkybox());
  EXPECT_EQ(GameState::getSkybox().getName(), "models/viewersky1.cob") << "only the first name is used";
  {
    qvtest::LogCapture errors("e");
    line("skybox\n");
    EXPECT_FALSE(GameState::hasSkybox()) << "the empty name loads nothing";
    EXPECT_EQ(errors.text(), "Parser::load(): couldn't load model \n");
  }
  line("Rem capital\n");
  line("remark\n");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Warn: Bogus command 'Rem' in setup file.",
                                                   "Warn: Bogus command 'remark' in setup file."}));
  GameState::reset();
}

TEST(ViewerSetup, TheViewerPlacesItsModelAsOneVisible) {
  GameState::reset();
  ObjectPool::cleanup();
  qvtest::fileGameFile("text/viewer.setup", "rem nothing but the model\n");
  graphics::Structure model;
  model.getTopGroup().setName("walker");
  Parser::addTestModel("models/viewer-walker.cob", model);
  GameState::setViewerModelName("models/viewer-walker.cob");
  BuildViewer();
  EXPECT_EQ(GameState::getViewerObjectID(), 1);
  EXPECT_EQ(ObjectPool::visibles().ids, std::set<ObjectID>{1});
  Visible* viewer = GetVisible(1);
  ASSERT_EQ(viewer->getPrimitiveList().size(), 1u);
  const auto* shown = dynamic_cast<const ModelPrimitive*>(&viewer->getPrimitiveList().at(0));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getStructure().getName(), "walker");
  EXPECT_EQ(viewer->getCollisionArea().size(), 1u) << "a model comes with its collision box";
  ObjectPool::cleanup();
  Parser::clearTestModels();
  GameState::reset();
}
