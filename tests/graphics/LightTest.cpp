/*
 * Checks, with GoogleTest, the vertex and face lighting that LightManager works out from the
 * lights held by LightHandle objects. Handles share LightRecords; updateAll brings the lights up
 * to date, assignLightsToRooms sorts them into a list per room, prepareLightsForModel moves them
 * into the model's frame, and lightVertices or lightFaces adds up those of the current room. The
 * steps run in that order because each works on what the one before left. The manager's state is
 * static and shared by the tests, so the fixture sets it afresh around each of them.
 */
#include "TestWorld.h"
#include "graphics/GLState.h"
#include "graphics/KeyframeHelper.h"
#include "graphics/LightHandle.h"
#include "graphics/LightManager.h"
#include "graphics/QuadStruct.h"
#include "graphics/TriStruct.h"
#include "support/LogCapture.h"
#include "util/RegistryMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kAmbientKeys[] = {"user/rodevedod/world/ambient", "user/rodevedod/world/ambientR",
                                    "user/rodevedod/world/ambientG", "user/rodevedod/world/ambientB"};

// A clean lighting state for each test: no ambient settings, ambient 0,
// white current colour, lighting on, the camera at the identity, room -1.
class Lighting : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* key : kAmbientKeys) util::RegistryMap::lookup(key).setString("");
    // resetAmbient makes the next use read the settings anew, so the explicit zeros have to come
    // after it.
    LightManager::resetAmbient();
    LightManager::setAmbient(0, 0, 0, 0);
    LightManager::setCurrentColor(Color(255, 255, 255, 255));
    LightManager::enableVertexLighting();
    LightManager::setCurrentRoom(-1);
    LightManager::setForcedRoom(false, -1);
    // The arena warning is given once until this reset. Without it, the test that counts the
    // warning would depend on which tests ran before.
    LightHandle::resetArenaWarning();
    setCameraMatrix(math::Matrix4());
  }
  void TearDown() override {
    for (const char* key : kAmbientKeys) util::RegistryMap::lookup(key).setString("");
    LightManager::resetAmbient();
    // A TestWorld local to the test has gone by now, while the fixture's lights still exist, so
    // the lists are built again without its rooms.
    LightManager::assignLightsToRooms();
  }

  // A light of the colour byte (all three channels) at the point, or
  // shining along -Z when directional; attenuated unless told otherwise.
  LightHandle& light(int byte, const math::Point& at, bool directional = false, bool attenuated = true) {
    // Held through unique_ptr so that the returned reference stays good when the vector grows with
    // later lights.
    lights.push_back(std::make_unique<LightHandle>());
    LightHandle& made = *lights.back();
    made.setName("Lamp");
    made.setType(directional ? LightHandle::kDirectional : LightHandle::kPositional);
    made.setColor(Color(byte, byte, byte, 255));
    made.setFalloff(attenuated ? 1 : 0);
    made.createRecord();
    math::Matrix4 place;
    place.translate(at);
    made.setLocalMatrix(place);
    // With an identity parent the local place is also the world place, so the light stands exactly
    // at the given point.
    made.computeWorldMatrix(math::Matrix4());
    return made;
  }

  // The lit red of a vertex at the point with the normal, after the frame's
  // light updates.
  float litRed(const math::Point& v, const math::Vector& n) {
    // The whole chain runs on every call, so a test can change lights, ambient or current colour
    // between two calls. The model matrix is the identity, which lets v and n be given in world
    // coordinates.
    LightManager::updateAll();
    LightManager::assignLightsToRooms();
    LightManager::prepareLightsForModel(math::Matrix4());
    const float position[3] = {v.x, v.y, v.z};
    const float normal[3] = {n.x, n.y, n.z};
    // No lit result is -1, so an output that was never written fails the check and does not pass
    // as black.
    float color[4] = {-1, -1, -1, -1};
    LightManager::lightVertices(position, normal, color, 1);
    return color[0];
  }

  // Destroying these handles gives up their hold on the records, so clear() also takes the lights
  // out of the manager in the middle of a test.
  std::vector<std::unique_ptr<LightHandle>> lights;
};

}  // namespace

TEST_F(Lighting, TheAmbientComesFromTheSettingsWhenFirstNeeded) {
  struct Case {
    const char* grey;
    const char* red;
    float expected[3];
  } cases[] = {
      {"0.2", "", {0.2f, 0.2f, 0.2f}},
      {"0.2", "0.5", {0.5f, 0.25f, 0.0f}},
      {"", "", {0, 0, 0}},
  };
  // Once red and green are set, the grey value no longer counts: in the second case blue is 0 and
  // not 0.2. Each round resets before it reads, since the settings are read when first needed and
  // the result is then kept.
  for (const Case& c : cases) {
    util::RegistryMap::lookup("user/rodevedod/world/ambient").setString(c.grey);
    util::RegistryMap::lookup("user/rodevedod/world/ambientR").setString(c.red);
    // *c.red looks at the first character, so green is set just in the case that sets red.
    util::RegistryMap::lookup("user/rodevedod/world/ambientG").setString(*c.red ? "0.25" : "");
    LightManager::resetAmbient();
    const float* ambient = LightManager::getAmbient();
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(ambient[i], c.expected[i]) << c.grey << "/" << c.red << " " << i;
  }
  // A scene lit by ambient alone shows it.
  util::RegistryMap::lookup("user/rodevedod/world/ambientR").setString("");
  util::RegistryMap::lookup("user/rodevedod/world/ambient").setString("0.2");
  LightManager::resetAmbient();
  // No light exists yet, so the result is the ambient of 0.2 times a white current colour.
  EXPECT_FLOAT_EQ(litRed(math::Point(), math::Vector(0, 0, 1)), 0.2f);
  // The first light caps it.
  util::RegistryMap::lookup("user/rodevedod/world/ambient").setString("1.5");
  LightManager::resetAmbient();
  // No update follows: making the light is enough to bring the ambient of 1.5 down to 1.
  light(32, math::Point(0, 0, 10));
  EXPECT_FLOAT_EQ(LightManager::getAmbient()[0], 1.0f);
}

TEST_F(Lighting, AVertexAddsTheLightsItFacesAndTheAmbient) {
  LightHandle& lamp = light(32, math::Point(0, 0, 10));
  // A colour byte is scaled to a range of 0 to 8: 32 / 255 * 8 = 1.003922. At a distance of 10 a
  // third of that is left, 0.334641, for a face turned straight to the light.
  EXPECT_NEAR(lamp.getColor()[0], 1.003922f, 1e-6);
  EXPECT_NEAR(litRed(math::Point(), math::Vector(0, 0, 1)), 0.334641f, 1e-5);
  // The lit sum is multiplied by the current colour, so black leaves nothing however bright the
  // lamp is.
  LightManager::setCurrentColor(Color(0, 0, 0, 128));
  EXPECT_EQ(litRed(math::Point(), math::Vector(0, 0, 1)), 0.0f);
  LightManager::setCurrentColor(Color(255, 255, 255, 255));
  LightManager::setAmbient(0.25f, 0.25f, 0.25f, 0);
  EXPECT_FLOAT_EQ(litRed(math::Point(), math::Vector(0, 0, -1)), 0.25f);  // facing away
  // The way to the light is (-5, 0, 0), square to the normal, so the dot product is 0 and the
  // ambient is left.
  EXPECT_FLOAT_EQ(litRed(math::Point(5, 0, 10), math::Vector(0, 0, 1)), 0.25f);  // in the light's plane
  // The distance is 0, so there is no direction to the light. Dividing by it would give NaN, which
  // fails this comparison.
  EXPECT_FLOAT_EQ(litRed(math::Point(0, 0, 10), math::Vector(0, 0, 1)), 0.25f);  // on the light
}

TEST_F(Lighting, AFullChannelFallsToOneAtSixteenUnitsAndSumsAreCapped) {
  // 255 scales to 8, and at 16.33 units an eighth is left. Together with the third left at 10
  // units this fits a fall with the square of the distance: 1.633 * 1.633 is about 8 / 3.
  light(255, math::Point(0, 0, 16.33f));
  EXPECT_NEAR(litRed(math::Point(), math::Vector(0, 0, 1)), 1.0f, 1e-3);
  light(255, math::Point(0, 0, 12));
  // By the same rule the second light alone gives about 8 / 4.32 = 1.85, so the sum of about 2.85
  // has to be cut to exactly 1.
  EXPECT_EQ(litRed(math::Point(), math::Vector(0, 0, 1)), 1.0f);
}

TEST_F(Lighting, DirectionalAndUnattenuatedLightsIgnoreDistance) {
  // An unturned directional light's direction towards it is its negated up,
  // -Z: it lights faces turned down, wherever they are.
  light(16, math::Point(0, 0, 100), true);
  // 16 / 255 * 8 = 0.501961 is the full colour, though the vertex is hundreds of units from the
  // light's place.
  EXPECT_NEAR(litRed(math::Point(50, 50, 500), math::Vector(0, 0, -1)), 0.501961f, 1e-5);
  EXPECT_EQ(litRed(math::Point(50, 50, 500), math::Vector(0, 0, 1)), 0.0f);
  // litRed adds up the lights that exist, so the directional one has to go before the next is
  // measured.
  lights.clear();
  light(16, math::Point(0, 0, 100), false, false);
  // The full colour again from 100 units away. With falloff on, about a three-hundredth of it
  // would be left.
  EXPECT_NEAR(litRed(math::Point(), math::Vector(0, 0, 1)), 0.501961f, 1e-5);
}

TEST_F(Lighting, FacesAreLitAtTheirFirstVertexAndUnlitDrawingTakesTheCurrentColour) {
  light(32, math::Point(0, 0, 10));
  LightManager::updateAll();
  LightManager::assignLightsToRooms();
  LightManager::prepareLightsForModel(math::Matrix4());
  // The points are the origin, two far out on X and Y, and the light's own place. The triangle
  // starts at the origin and so gets the 0.334641 of a vertex there; its far corners do not enter.
  const float positions[] = {0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 10};
  graphics::TriStruct tri(0, 1, 2);
  tri.mNormal[2] = 1;
  graphics::QuadStruct quad(3, 0, 1, 2);
  quad.mNormal[2] = 1;
  LightManager::lightFaces(positions, &tri, &quad, nullptr, 1, 1, 0);
  EXPECT_NEAR(tri.mColor[0], 0.334641f, 1e-5);
  EXPECT_EQ(tri.mColor[3], 1.0f);
  EXPECT_EQ(quad.mColor[0], 0.0f);  // its first vertex lies on the light
  EXPECT_TRUE(LightManager::isVertexLightingEnabled());
  // With lighting off, the current colour is copied with its alpha to faces and vertices alike,
  // and the lights prepared above play no part.
  LightManager::disableVertexLighting();
  EXPECT_FALSE(LightManager::isVertexLightingEnabled());
  LightManager::setCurrentColor(Color(255, 0, 51, 102));
  LightManager::lightFaces(positions, &tri, &quad, nullptr, 1, 1, 0);
  const std::vector<float> current = {1.0f, 0.0f, 51 * Color::kByteToFloat, 102 * Color::kByteToFloat};
  EXPECT_EQ(std::vector<float>(tri.mColor, tri.mColor + 4), current);
  float colors[8];
  const float normals[6] = {0, 0, 1, 0, 0, 1};
  // The second of two vertices is checked, which shows that the output moves on by four floats a
  // vertex.
  LightManager::lightVertices(positions, normals, colors, 2);
  EXPECT_EQ(std::vector<float>(colors + 4, colors + 8), current);
}

TEST_F(Lighting, LightsAreMovedIntoTheModelsFrame) {
  light(32, math::Point(5, 0, 10));
  LightManager::updateAll();
  LightManager::assignLightsToRooms();
  math::Matrix4 model;
  // The model stands at x = 5, straight below the light, so in its own frame the light is at (5 -
  // 5, 0, 10) = (0, 0, 10). Positions and normals can then be used as stored.
  model.translate(5, 0, 0);
  LightManager::prepareLightsForModel(model);
  int positional = -1;
  int directional = -1;
  const LightRecord* lit = nullptr;
  const LightRecord* dir = nullptr;
  LightManager::getCurrentRoomLights(positional, directional, lit, dir);
  ASSERT_EQ(positional, 1);
  EXPECT_EQ(directional, 0);
  EXPECT_EQ(std::vector<float>(lit->objectPosition, lit->objectPosition + 3), (std::vector<float>{0, 0, 10}));
  // Room 7 has no list, and the answer is a count of 0 with a null pointer. Callers must go by the
  // count before they touch the lights.
  LightManager::setCurrentRoom(7);
  LightManager::getCurrentRoomLights(positional, directional, lit, dir);
  EXPECT_EQ(positional, 0);
  EXPECT_EQ(lit, nullptr);
}

TEST_F(Lighting, ADirectionalLightWeighsNormalsAlikeUnderAScaledCamera) {
  // A model drawn at GUI size: the camera scales by 200.
  light(255, math::Point(0, 0, 0), true, false);
  LightManager::updateAll();
  LightManager::assignLightsToRooms();
  // Stored by columns: the scale is on the diagonal and the move (30, 40, 0) in elements 12 to 14.
  const float scaled[16] = {200, 0, 0, 0, 0, 200, 0, 0, 0, 0, 200, 0, 30, 40, 0, 1};
  math::Matrix4 camera;
  camera.set(scaled);
  setCameraMatrix(camera);
  LightManager::prepareLightsForModel(math::Matrix4());
  int positional = -1;
  int directional = -1;
  const LightRecord* lit = nullptr;
  const LightRecord* dir = nullptr;
  LightManager::getCurrentRoomLights(positional, directional, lit, dir);
  ASSERT_EQ(directional, 1);
  const float* d = dir->objectDirection;
  // The direction must have length 1 in spite of the camera's scale. Shrunk by 200, it would leave
  // 8 / 200 = 0.04 where full light is expected below.
  EXPECT_NEAR(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), 1.0f, 1e-5f);
  // A normal facing the light is lit fully, whatever the scale.
  math::XyzSet towards(d[0], d[1], d[2]);
  const float position[3] = {0, 0, 0};
  const float normal[3] = {towards.x, towards.y, towards.z};
  float color[4] = {};
  LightManager::lightVertices(position, normal, color, 1);
  EXPECT_NEAR(color[0], 1.0f, 1e-3f);
}

TEST_F(Lighting, ChunkColoursPassThroughAByte) {
  LightHandle lamp;
  Color chunk;
  chunk.setRedF(1.0f);
  chunk.setGreenF(0.5f);
  chunk.setBlueF(0.0f);
  chunk.setAlphaF(1.0f);
  lamp.setColor(chunk);
  EXPECT_FLOAT_EQ(lamp.getColor()[0], 8.0f);
  // 0.5 becomes the byte 127, and 127 / 255 * 8 = 3.984. Rounding up to 128 would give 4.016 and
  // miss the tolerance.
  EXPECT_NEAR(lamp.getColor()[1], 3.98f, 0.01f);
  EXPECT_FLOAT_EQ(lamp.getColor()[2], 0.0f);
  // Alpha is left out of the scaling by 8: full alpha stays 1.
  EXPECT_FLOAT_EQ(lamp.getColor()[3], 1.0f);
}

TEST_F(Lighting, CopiesShareTheRecordUntilTheLastGoes) {
  const int before = LightManager::getNumLights();
  const int handles = LightManager::getNumHandles();
  // The handle made by light() and this copy share one record. After lights.clear() the copy alone
  // holds it, so the count is 1.
  auto first = std::make_unique<LightHandle>(light(32, math::Point()));
  lights.clear();
  LightRecord* record = first->getRecord();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->holders, 1);
  auto second = std::make_unique<LightHandle>(*first);
  EXPECT_EQ(second->getRecord(), record);
  EXPECT_EQ(record->holders, 2);
  LightHandle third;
  third = *second;
  EXPECT_EQ(record->holders, 3);
  // Assigning a handle without a record gives up the share that third held, which takes the count
  // from 3 to 2.
  third = LightHandle();
  EXPECT_EQ(record->holders, 2);
  first.reset();
  EXPECT_EQ(record->holders, 1);
  // One holder is left, so the record still counts as a light. It goes when second is reset.
  EXPECT_EQ(LightManager::getNumLights(), before + 1);
  second.reset();
  EXPECT_EQ(LightManager::getNumLights(), before);
  EXPECT_EQ(LightManager::getNumHandles(), handles + 1);  // third, without a record
}

TEST_F(Lighting, ASwitchedOffRecordLeavesTheListsForEveryHolder) {
  LightHandle& lamp = light(255, math::Point(0, 0, 5));
  LightHandle copy(lamp);
  LightManager::updateAll();
  LightManager::assignLightsToRooms();
  int positional = 0;
  int directional = 0;
  const LightRecord* lit = nullptr;
  const LightRecord* dir = nullptr;
  LightManager::getCurrentRoomLights(positional, directional, lit, dir);
  // The lists hold an entry for each handle, not for each record: lamp and copy share one record
  // and count as two.
  EXPECT_EQ(positional, 2);
  copy.turnOff();
  // turnOff changes the shared record, and the lists are built again before the counts are read
  // from them.
  LightManager::assignLightsToRooms();
  LightManager::getCurrentRoomLights(positional, directional, lit, dir);
  EXPECT_EQ(positional, 0);
  // Switched through the copy and seen through lamp, since the flag lives in the record they
  // share.
  copy.toggle();
  EXPECT_TRUE(lamp.getRecord()->enabled);
}

TEST_F(Lighting, WithoutAnArenaOneListServesRoomMinusOneAndTheWarningComesOnce) {
  light(255, math::Point(0, 0, 5));
  light(255, math::Point(0, 0, 6));
  qvtest::LogCapture log("w");
  // Two lights updated twice look for the arena more than once, yet a single warning is expected.
  LightManager::updateAll();
  LightManager::updateAll();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Warn: LightHandle::update(): Failed to get Arena."}));
  LightManager::assignLightsToRooms();
  EXPECT_EQ(LightManager::getNumRoomLists(), 1);
  EXPECT_EQ(lights[0]->getRoom(), -1);
  LightManager::prepareLightsForModel(math::Matrix4());
  // Without an arena room 0 has no list, and the ambient is 0, so the vertex is black. Back in
  // room -1 the two near lights add up to far more than 1 and are cut to it.
  LightManager::setCurrentRoom(0);
  EXPECT_EQ(litRed(math::Point(), math::Vector(0, 0, 1)), 0.0f);
  LightManager::setCurrentRoom(-1);
  EXPECT_EQ(litRed(math::Point(), math::Vector(0, 0, 1)), 1.0f);
}

TEST_F(Lighting, LightsFollowTheRoomTheyAreIn) {
  TestWorld world;
  world.arena = true;
  world.rooms = {{0, 0, 10, 10}, {10, 0, 20, 10}};
  // x = 15 lies in the second room, which has index 1. The point (50, 50) is in neither room and
  // gives -1.
  LightHandle& inSecond = light(255, math::Point(15, 5, 5));
  LightHandle& outside = light(255, math::Point(50, 50, 5));
  // A forced room is taken when the light is made. Forcing is switched off again before the
  // update, yet the light still reports room 0 while it stands in room 1.
  LightManager::setForcedRoom(true, 0);
  LightHandle& forced = light(255, math::Point(15, 5, 5));
  LightManager::setForcedRoom(false, -1);
  qvtest::LogCapture log("w");
  LightManager::updateAll();
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(inSecond.getRoom(), 1);
  EXPECT_EQ(outside.getRoom(), -1);
  EXPECT_EQ(forced.getRoom(), 0);
  LightManager::assignLightsToRooms();
  // One list for each of the two rooms and one for room -1, which takes the lights outside them.
  EXPECT_EQ(LightManager::getNumRoomLists(), 3);
  for (int room = -1; room <= 1; ++room) {
    LightManager::setCurrentRoom(room);
    int positional = 0;
    int directional = 0;
    const LightRecord* lit = nullptr;
    const LightRecord* dir = nullptr;
    LightManager::getCurrentRoomLights(positional, directional, lit, dir);
    EXPECT_EQ(positional, 1) << room;
  }
  const math::Point inWorld(15, 5, 5);
  LightManager::setCurrentRoom(1);
  LightManager::prepareLightsForModel(math::Matrix4());
  EXPECT_EQ(litRed(math::Point(15, 5, 0), math::Vector(0, 0, 1)), 1.0f);
}

TEST_F(Lighting, TheAmbientStackRestoresAndReportsUnderflow) {
  LightManager::setAmbient(0.1f, 0.2f, 0.3f, 0.4f);
  LightManager::pushAmbient();
  LightManager::setAmbient(0.9f, 0.9f, 0.9f, 0.9f);
  // 0.9 + 0.5 is cut to 1. A NaN ends as 1 too, so it does not spread into the colours lit
  // afterwards.
  LightManager::addToAmbient(0.5f, NAN, 0.0f, 0.0f);
  EXPECT_EQ(LightManager::getAmbient()[0], 1.0f);
  EXPECT_EQ(LightManager::getAmbient()[1], 1.0f);
  qvtest::LogCapture log("e");
  LightManager::popAmbient();
  EXPECT_EQ(std::vector<float>(LightManager::getAmbient(), LightManager::getAmbient() + 4),
            (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
  // The stack is empty by now. The extra pop is reported and leaves the ambient at the values
  // restored before.
  LightManager::popAmbient();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Ambient light stack underflow in LightManager::popAmbient."}));
  EXPECT_EQ(LightManager::getAmbient()[2], 0.3f);
}

TEST_F(Lighting, AnimationsBindToTheirTargetsAndALoopStartsAtOnce) {
  graphics::KeyframeHelper helper;
  helper.setColorKey(0, Color(0, 0, 0, 255));
  helper.setColorKey(10, Color(255, 255, 255, 255));
  helper.prepareKeyframes();
  // Targets are compared with the light's path /console/Lamp without regard to case. A * after
  // /console/ matches the name, but a * alone does not, and /console/lamp2 fails because the name
  // must match to its end.
  const char* targets[] = {"/CONSOLE/Lamp", "/console/*", "", "/console/lamp2", "*"};
  for (const char* target : targets) helper.addAnimation(graphics::KeyframeAnimation("blink", target, 0, 10));
  helper.addAnimation(graphics::KeyframeAnimation("loop", "/console/lamp", 0, 10));
  // Declared after the helper and so destroyed first, while the pointer it is given below is still
  // good.
  LightHandle lamp;
  lamp.setName("Lamp");
  lamp.setKeyframeHelper(&helper);
  EXPECT_TRUE(helper.getUpdateWhilePaused());
  // Entries that match are left enabled and the others disabled. The matching one named "loop" is
  // also played at once, in loop mode.
  lamp.activateAnimations("/console");
  std::vector<bool> enabled;
  for (int i = 0; i < helper.getNumAnimations(); ++i) enabled.push_back(helper.getAnimation(i)->isEnabled());
  EXPECT_EQ(enabled, (std::vector<bool>{true, true, true, false, false, true}));
  EXPECT_EQ(helper.getCurrentAnimName(), "loop");
  EXPECT_EQ(helper.getPlaybackMode(), graphics::KeyframeHelper::PLAY_LOOP);
  EXPECT_TRUE(helper.isPlaying());
  // Keyed colours reach the light.
  helper.update(5.0 / 30);
  // The helper runs at 30 frames a second without a call of setFPS, so it stands at frame 5,
  // halfway. 127.5 is cut to 127 and scaled by 8 like any light colour, and the light needs no
  // call of its own for that.
  EXPECT_NEAR(lamp.getColor()[0], 127.0f / 255 * 8, 1e-5);
  EXPECT_TRUE(lamp.playAnimation(0));
  // A handle that was never given a helper has nothing to play and answers false.
  EXPECT_FALSE(LightHandle().playAnimation("loop"));
}
