/*
 * Feeds setup lines to the reader, builds the viewer around one model, and checks the log, the
 * notice, the camera and the light that result. A test that builds the viewer first files
 * text/viewer.setup and names a model, then calls BuildViewer and finds the result through
 * GameState and GetVisible. GameState, ObjectPool and the parser's test models are shared between
 * tests, so a test that changes them clears them again before it ends. The camera test needs none
 * of this: it hands boxes to viewerCameraFor and measures the position it returns.
 */
#include "app/GameState.h"
#include "app/StartupValues.h"
#include "app/ViewerSetup.h"
#include "GameFiles.h"
#include "graphics/Camera.h"
#include "graphics/LightManager.h"
#include "graphics/ModelPrimitive.h"
#include "graphics/Parser.h"
#include "graphics/Structure.h"
#include "support/ModelFiles.h"
#include "support/LogCapture.h"
#include "world/ObjectPool.h"
#include "util/Angles.h"
#include "world/Visible.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {
// The length leaves out the terminating null, so the empty line reaches the reader as zero bytes.
void line(const char* text) { readSetupFile(text, std::strlen(text)); }
}  // namespace

TEST(ViewerSetup, SetupLines) {
  registerDebugFlags();
  GameState::reset();
  // This capture stays open for the whole test. It must still be empty after the remarks and blank
  // lines, and the exact list at the end shows that the skybox lines added no warning either.
  qvtest::LogCapture log("w");
  line("rem the arena sky\n");
  line("rem\n");
  line("   \t \n");
  line("");
  EXPECT_EQ(log.text(), "");
  qvtest::fileGameFile("models/viewersky1.cob", qvtest::modelFileBytes("one"));
  qvtest::fileGameFile("models/viewersky2.cob", qvtest::modelFileBytes("two"));
  line("skybox models/viewersky1.cob models/viewersky2.cob\n");
  EXPECT_TRUE(GameState::hasSkybox());
  EXPECT_EQ(GameState::getSkybox().getName(), "one") << "only the first name is used";
  {
    qvtest::LogCapture errors("e");
    line("skybox\n");
    EXPECT_FALSE(GameState::hasSkybox()) << "the empty name loads nothing";
    EXPECT_EQ(errors.text(), "MISSING ASSET?: '' Not a valid file name.  Do you have the right path?\n");
  }
  // The command is matched as a whole word and by case: "Rem" is not "rem", and "remark" is not
  // "rem" followed by more text.
  line("Rem capital\n");
  line("remark\n");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Warn: Bogus command 'Rem' in setup file.",
                                                   "Warn: Bogus command 'remark' in setup file."}));
  GameState::reset();
}

TEST(ViewerSetup, TheViewerPlacesItsModelAsOneVisible) {
  GameState::reset();
  // The pool is emptied first because the test expects the viewer to be the only visible and to
  // get ID 1.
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
  // The cast gives null when the primitive is of another type, so the assertion has to come before
  // the structure is read.
  const auto* shown = dynamic_cast<const ModelPrimitive*>(&viewer->getPrimitiveList().at(0));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getStructure().getName(), "walker");
  EXPECT_EQ(viewer->getCollisionArea().size(), 1u) << "a model comes with its collision box";
  ObjectPool::cleanup();
  Parser::clearTestModels();
  GameState::reset();
}

// A model file that cannot be read is not shown: the viewer goes on with an
// empty model and keeps the loader's reason for its notice; a model that
// loads leaves no notice.
TEST(ViewerSetup, AModelThatCannotBeReadLeavesTheReasonForTheNotice) {
  GameState::reset();
  ObjectPool::cleanup();
  qvtest::fileGameFile("text/viewer.setup", "rem nothing but the model\n");
  // Only the first 40 bytes are filed: the file is found under its name, but its content breaks
  // off.
  qvtest::fileGameFile("models/viewer-cut.cob", qvtest::modelFileBytes("cut").substr(0, 40));
  GameState::setViewerModelName("models/viewer-cut.cob");
  {
    qvtest::LogCapture quiet("");
    BuildViewer();
  }
  EXPECT_EQ(GameState::getViewerObjectID(), 1) << "the viewer goes on";
  EXPECT_NE(viewerNotice().find("models/viewer-cut.cob"), std::string::npos) << viewerNotice();
  EXPECT_NE(viewerNotice().find("CORRUPTED ASSET?: 'models/viewer-cut.cob': "), std::string::npos) << viewerNotice();
  ObjectPool::cleanup();

  // The second half runs in the same test on purpose: the notice still holds the first model's
  // reason, and building the viewer with a model that loads has to empty it.
  graphics::Structure model;
  Parser::addTestModel("models/viewer-whole.cob", model);
  GameState::setViewerModelName("models/viewer-whole.cob");
  BuildViewer();
  EXPECT_EQ(viewerNotice(), "");
  ObjectPool::cleanup();
  Parser::clearTestModels();
  GameState::reset();
}

TEST(ViewerSetup, TheCameraStartsOutsideTheModelAndFramesItHoweverItTurns) {
  struct Case {
    const char* name;
    math::Point center;
    float half[3];
  };
  const Case cases[] = {
      {"a chassis", math::Point(0, 0, 0.2f), {0.6f, 0.4f, 0.2f}},
      {"a flat part", math::Point(0, 0, 0.05f), {0.3f, 0.3f, 0.02f}},
      {"a model beside its origin", math::Point(1.0f, 0.5f, 0.3f), {0.2f, 0.2f, 0.2f}},
      {"a speck", math::Point(0, 0, 0), {0.005f, 0.005f, 0.005f}},
      {"a hall", math::Point(0, 0, 5), {30, 20, 5}},
  };
  const float fovY = 55.0f;
  // Half of 55 degrees is 27.5 degrees, about 0.48 radians: the angle from the middle of the view
  // to its upper or lower edge.
  const float halfView = math::degToRad(fovY) / 2;
  for (const Case& c : cases) {
    math::Box box;
    box.center = c.center;
    for (int i = 0; i < 3; ++i) box.halfExtent[i] = c.half[i];
    const math::Position view = viewerCameraFor(box, fovY);
    // The target keeps only the height of the box's centre. The model turns about the z axis, so a
    // centre at x = 1, y = 0.5 would circle around the point looked at.
    const math::Point target(0, 0, c.center.z);
    const math::Point eye = view.point();
    // It looks at the turning axis at the height of the model's centre.
    const math::Point looked(eye.x + view.forward().x, eye.y + view.forward().y, eye.z + view.forward().z);
    EXPECT_NEAR(looked.x, target.x, 1e-4f) << c.name;
    EXPECT_NEAR(looked.y, target.y, 1e-4f) << c.name;
    EXPECT_NEAR(looked.z, target.z, 1e-4f) << c.name;
    // From the front, the left and above, level-headed.
    EXPECT_GT(eye.x, 0.0f) << c.name;
    EXPECT_GT(eye.y, 0.0f) << c.name;
    EXPECT_GT(eye.z, target.z) << c.name;
    EXPECT_GT(view.up().z, 0.0f) << c.name;
    // The sphere the turning model sweeps lies inside the view, and fills
    // most of its height unless the model is too small to come closer.
    const float offAxis = std::sqrt(c.center.x * c.center.x + c.center.y * c.center.y);
    // A turning model reaches as far as its own radius plus the distance of its centre from the
    // axis. For the model beside its origin that distance is sqrt(1 + 0.25), about 1.12, which is
    // added to the radius of its box.
    const float radius = box.computeRadius() + offAxis;
    // The forward vector is not of unit length: the checks above show that eye plus forward is the
    // target, so its length is the distance to it.
    const float distance = view.forward().length();
    EXPECT_GT(distance, radius + 0.1f) << c.name << ": the eye is inside the model or at the near clip";
    // The angle between the line to the sphere's centre and a line that just touches the sphere.
    // Were the eye inside the sphere, the ratio would exceed 1 and asin would give NaN, which
    // fails the comparison below as well.
    const float seen = std::asin(radius / distance);
    EXPECT_LT(seen, halfView) << c.name;
    if (radius > 0.1f) {
      // 0.8 of 27.5 degrees is 22, so a model of ordinary size has to be seen under a half angle
      // between 22 and 27.5 degrees.
      EXPECT_GT(seen, 0.8f * halfView) << c.name;
    }
  }
}

TEST(ViewerSetup, TheViewerLightsItsModelFromTheCamera) {
  GameState::reset();
  ObjectPool::cleanup();
  qvtest::fileGameFile("text/viewer.setup", "rem nothing but the model\n");
  graphics::Structure model;
  model.getTopGroup().setName("lamp");
  Parser::addTestModel("models/viewer-lamp.cob", model);
  GameState::setViewerModelName("models/viewer-lamp.cob");
  Camera& camera = World::getInstance()->getCamera();
  // The camera above is a reference into the world, which outlives this test, so a copy is kept
  // and put back at the end.
  const Camera savedCamera = camera;
  BuildViewer();
  Visible* viewer = GetVisible(GameState::getViewerObjectID());
  EXPECT_EQ(viewer->getRoom(), -1) << "the model is in no room, whose lights the viewer's light joins";
  const math::Position expected = viewerCameraFor(viewer->getPrimitiveBox(), camera.getFovY());
  EXPECT_EQ(camera.point(), expected.point());

  // The light follows the camera it is placed with.
  camera.setPosition(math::Position(math::Point(3, 4, 5), math::Vector(-1, 0, 0), math::Vector(0, 0, 1)));
  placeViewerLight(camera);
  // The lights are updated and assigned to rooms before they are asked for, and the current room
  // is set to -1, the room the viewer reported above.
  LightManager::updateAll();
  LightManager::assignLightsToRooms();
  LightManager::setCurrentRoom(-1);
  int positional = 0;
  int directional = 0;
  const LightRecord* lights = nullptr;
  const LightRecord* directions = nullptr;
  LightManager::getCurrentRoomLights(positional, directional, lights, directions);
  // This has to stop the test on failure, since the checks below read the first record through the
  // pointer.
  ASSERT_EQ(positional, 1);
  EXPECT_EQ(directional, 0);
  EXPECT_EQ(lights[0].position[0], 3.0f);
  EXPECT_EQ(lights[0].position[1], 4.0f);
  EXPECT_EQ(lights[0].position[2], 5.0f);
  EXPECT_FALSE(lights[0].attenuated) << "the model is lit alike at every distance";
  EXPECT_GT(lights[0].color[0], 1.0f);

  camera = savedCamera;
  ObjectPool::cleanup();
  Parser::clearTestModels();
  GameState::reset();
}
