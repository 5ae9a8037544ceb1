/*
 * Compiles a small ICE class, loads it into a virtual machine and calls its methods to check the
 * script built-ins for object positions, headings, deletion, the camera and the game view. A call
 * goes from C++ through a probe method to a built-in, and the tests then read the effect from the
 * engine's own objects or through a second probe method. The world camera and the object pool are
 * shared by the whole process, so the fixture restores the one and clears the other after a test.
 * Log output is compared too, so the wording and order of messages matter.
 */
#include "IceCall.h"
#include "ScriptFolder.h"

#include "graphics/Camera.h"
#include "graphics/EngineClock.h"
#include "support/LogCapture.h"
#include "support/RecordingGL.h"
#include "util/NamedValueTable.h"
#include "util/Position.h"
#include "util/SlowableClock.h"
#include "world/ObjectPool.h"
#include "world/Visible.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// ICE functions return by assigning to their own name. The class is named like the file it is
// compiled into, since ScriptFolder derives from the file name which class to forget. moveTo and
// setup set only some of the fields and leave the rest at the defaults of a new Point or Position.
// In setup the up vector is (ux, 0, 1 - ux): 0 gives plain z-up, and a NaN spoils both x and z.
const char kViewProbe[] =
    "class ViewProbe\n"
    "  system as ScenarioSystemObject\n"
    "  sub init(system as ScenarioSystemObject)\n"
    "    this.system = system\n"
    "  end sub\n"
    "  function heading(id as integer) as float\n"
    "    heading = system.getObjectOrientation(id)\n"
    "  end function\n"
    "  function turn(id as integer, degrees as float) as boolean\n"
    "    turn = system.setObjectOrientation(id, degrees)\n"
    "  end function\n"
    "  function moveTo(id as integer, x as float) as boolean\n"
    "    p as Point\n"
    "    p = new Point()\n"
    "    p.x = x\n"
    "    p.y = 2.0\n"
    "    moveTo = system.setObjectPosition(id, p)\n"
    "  end function\n"
    "  function x(id as integer) as float\n"
    "    x = system.getObjectPosition(id).x\n"
    "  end function\n"
    "  function forwardY(id as integer) as float\n"
    "    forwardY = system.getObjectPositionAsIcePosition(id).forward.y\n"
    "  end function\n"
    "  function remove(id as integer) as boolean\n"
    "    remove = system.deleteObject(id)\n"
    "  end function\n"
    "  sub aim(ex as float, ey as float, ez as float, lx as float, ly as float, lz as float)\n"
    "    eye as Point\n"
    "    at as Point\n"
    "    eye = new Point()\n"
    "    at = new Point()\n"
    "    eye.x = ex\n"
    "    eye.y = ey\n"
    "    eye.z = ez\n"
    "    at.x = lx\n"
    "    at.y = ly\n"
    "    at.z = lz\n"
    "    call system.setCameraPosition(eye, at)\n"
    "  end sub\n"
    "  sub setup(fx as float, ux as float)\n"
    "    p as Position\n"
    "    p = new Position()\n"
    "    p.location.z = 7.0\n"
    "    p.forward.x = fx\n"
    "    p.up.x = ux\n"
    "    p.up.z = 1.0 - ux\n"
    "    call system.setupCamera(p)\n"
    "  end sub\n"
    "  function eyeZ() as float\n"
    "    eyeZ = system.getCameraEye().z\n"
    "  end function\n"
    "  function centerX() as float\n"
    "    centerX = system.getCameraCenter().x\n"
    "  end function\n"
    "  sub fovY(f as float)\n"
    "    call system.setCameraFovY(f)\n"
    "  end sub\n"
    "  function getFovY() as float\n"
    "    getFovY = system.getCameraFovY()\n"
    "  end function\n"
    "  function getFovX() as float\n"
    "    getFovX = system.getCameraFovX()\n"
    "  end function\n"
    "  function aspect() as float\n"
    "    aspect = system.getCameraAspect()\n"
    "  end function\n"
    "  sub view(text as string)\n"
    "    call system.displayText(text)\n"
    "    call system.setFreeLook(false)\n"
    "    call system.showStatus(text)\n"
    "    call system.endScenario(2)\n"
    "  end sub\n"
    "end class\n";

// A running engine clock with a physics step, for the world's deletion pass.
struct SteppingClock : SlowableClock {
  // The time source is constant, so time never moves by itself; the step comes from the fixed
  // getPhysicsDeltaT() below.
  SteppingClock() : SlowableClock([] { return 1000u; }) {
    setPaused(false);
    graphics::setEngineClock(this);
  }
  // Null is installed here, not the clock that was set before, so code run after this object's
  // scope finds no engine clock.
  ~SteppingClock() override { graphics::setEngineClock(nullptr); }
  float getPhysicsDeltaT() override { return 1.0f / 32.0f; }
};

// Takes a copy, so the caller's vector keeps its length. Used where only the direction of the
// camera's up vector matters.
math::Vector unit(math::Vector v) {
  v.normalize();
  return v;
}

class ScenarioView : public ::testing::Test {
public:
  void SetUp() override {
    probe = folder.compile("Scenarios/ViewProbe.ice", kViewProbe);
    ASSERT_FALSE(probe.empty());
    ASSERT_TRUE(vm->loadVMF(probe, true, "ScenarioSystemObject"));
    // A copy by value: the tests change the world's camera in place, and TearDown() writes this
    // copy back over it.
    savedCamera = camera();
  }
  void TearDown() override {
    camera() = savedCamera;
    ObjectPool::cleanup();
  }

  static Camera& camera() { return World::getInstance()->getCamera(); }

  // The forward vector is passed on without normalizing, because the turning test depends on its
  // length. The start at (1, 1, 1) lets a test tell a coordinate that was written as 0 from one
  // left alone.
  ObjectID addFacing(const math::Vector& forward) {
    auto* visible = new Visible();
    visible->setPosition(math::Position(math::Point(1.0f, 1.0f, 1.0f), forward, math::Vector(0.0f, 0.0f, 1.0f)));
    return RegisterVisible(visible);
  }

  // T selects how the script's result is read. The boolean methods are read as int in this file,
  // so true is compared with 1 and false with 0.
  template <class T, class... Args>
  T call(const std::string& method, Args... args) {
    return qvtest::callMain<T>(vm.get(), method, args...);
  }
  template <class... Args>
  void run(const std::string& method, Args... args) {
    qvtest::callSub(vm.get(), method, args...);
  }

  RecordingGL gl;
  qvtest::ScriptFolder folder;
  // Declared after the folder and so destroyed before it: the machine is gone by the time the
  // folder erases the compiled class and puts the old registry back.
  qvtest::TestMachine vm;
  std::string probe;
  Camera savedCamera;
};

TEST_F(ScenarioView, HeadingsRunFromZeroTo360AndTurnsKeepTheLength) {
  struct Case {
    math::Vector forward;
    float degrees;
  };
  // The heading is the angle of forward in the x-y plane, counted from +x towards +y. (0, -1, 0)
  // is -90 degrees and must come back as 270; (1, -1, 5) gives -45, so 315, with z ignored. A
  // forward along z has no horizontal part and answers 0.
  const Case cases[] = {
      {{0.0f, -1.0f, 0.0f}, 270.0f}, {{1.0f, 0.0f, 0.0f}, 0.0f},  {{0.0f, 0.0f, 1.0f}, 0.0f},
      {{0.0f, 3.0f, 0.0f}, 90.0f},   {{-1.0f, 0.0f, 0.0f}, 180.0f}, {{1.0f, -1.0f, 5.0f}, 315.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(call<float>("heading", addFacing(c.forward)), c.degrees, 1e-3f) << c.forward.x << "," << c.forward.y;
  }

  // A forward of length 2 turned to 90 degrees must become (0, 2, 0); a built-in that normalized
  // it would give y = 1.
  const ObjectID id = addFacing(math::Vector(2.0f, 0.0f, 0.0f));
  EXPECT_EQ(call<int>("turn", id, 90.0f), 1);
  const math::Vector forward = GetVisible(id)->getPosition().forward();
  EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
  EXPECT_NEAR(forward.y, 2.0f, 1e-5f);
  EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
  EXPECT_NEAR(call<float>("forwardY", id), 2.0f, 1e-5f);
}

TEST_F(ScenarioView, ObjectsMoveByIDAndMissingOnesAnswerTheirDefaults) {
  const ObjectID id = addFacing(math::Vector(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(call<int>("moveTo", id, 5.0f), 1);
  // moveTo leaves z unset in its new Point, so z goes from the starting 1 to 0, while the forward
  // vector must survive the move.
  const math::Position moved = GetVisible(id)->getPosition();
  EXPECT_FLOAT_EQ(moved.point().x, 5.0f);
  EXPECT_FLOAT_EQ(moved.point().z, 0.0f);
  EXPECT_FLOAT_EQ(moved.forward().y, 1.0f);
  EXPECT_FLOAT_EQ(call<float>("x", id), 5.0f);

  // ID 0 is no object: no line.
  qvtest::LogCapture log;
  EXPECT_EQ(call<int>("moveTo", 0, 1.0f), 0);
  EXPECT_FLOAT_EQ(call<float>("x", 0), 0.0f);
  EXPECT_FLOAT_EQ(call<float>("heading", 0), 0.0f);
  EXPECT_EQ(call<int>("turn", 0, 1.0f), 0);
  EXPECT_FLOAT_EQ(call<float>("forwardY", 0), 0.0f);
  EXPECT_EQ(call<int>("remove", 0), 0);
  EXPECT_EQ(log.text(), "");

  // An ID past the one just registered. Unlike 0, it is looked up and not found, so each call
  // below adds one line to the log.
  const ObjectID missing = id + 50;
  EXPECT_EQ(call<int>("moveTo", missing, 1.0f), 0);
  EXPECT_FLOAT_EQ(call<float>("x", missing), 0.0f);
  EXPECT_FLOAT_EQ(call<float>("heading", missing), 0.0f);
  EXPECT_EQ(call<int>("turn", missing, 1.0f), 0);
  EXPECT_FLOAT_EQ(call<float>("forwardY", missing), 0.0f);
  EXPECT_EQ(call<int>("remove", missing), 0);
  // Shared by all the messages but that of deleteObject, which has its own text. The expected
  // lines follow the order of the calls above.
  const std::string tail = "(): ObjectID " + std::to_string(missing) + " not a valid object.\n";
  EXPECT_EQ(log.text(), "SystemScenario::sys_setObjectPosition" + tail + "SystemScenario::sys_getObjectPosition" +
                            tail + "SystemScenario::sys_getObjectOrientation" + tail +
                            "SystemScenario::sys_setObjectOrientation" + tail +
                            "SystemScenario::sys_getObjectPositionAsIcePosition" + tail +
                            "SystemScenario::sys_deleteObject(): Couldn't find object.\n");
}

TEST_F(ScenarioView, DeletedObjectsGoAtTheWorldStep) {
  const ObjectID id = addFacing(math::Vector(1.0f, 0.0f, 0.0f));
  // The script gets 0 although the object exists, the same answer as for a missing one, so the
  // result does not tell whether the deletion was accepted. The object also stays in the pool
  // until the world's pass below.
  EXPECT_EQ(call<int>("remove", id), 0);
  EXPECT_NE(ObjectPool::find(id), nullptr);
  SteppingClock clock;
  World::getInstance()->deleteDeadObjects();
  EXPECT_EQ(ObjectPool::find(id), nullptr);
}

// Looking straight down makes forward parallel to the usual z-up, which leaves the camera's roll
// undefined. The built-in then logs a message and uses +x as up.
TEST_F(ScenarioView, TheCameraIsAimedAndAVerticalLookTurnsItsUp) {
  qvtest::LogCapture log;
  run("aim", 0.0f, 0.0f, 100.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(log.text(),
            "ICE set a camera to look vertically... this can cause discontinuities... camera was at "
            "(0.000000,0.000000,100.000000) looking at (0.000000,0.000000,0.000000).\n");
  EXPECT_FLOAT_EQ(camera().point().z, 100.0f);
  // Forward is the look-at point minus the eye, not normalized: 0 - 100 = -100. The centre the
  // script reads back further down depends on that length.
  EXPECT_FLOAT_EQ(camera().forward().z, -100.0f);
  EXPECT_NEAR(unit(camera().up()).x, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(call<float>("eyeZ"), 100.0f);

  log.clear();
  run("aim", 0.0f, 0.0f, 0.0f, 3.0f, 0.0f, 0.0f);
  EXPECT_EQ(log.text(), "");
  // The +x up of the vertical look must not stick: a level look gets z-up again, without a
  // message.
  EXPECT_NEAR(unit(camera().up()).z, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(call<float>("centerX"), 3.0f);

  run("setup", 2.0f, 0.0f);
  EXPECT_FLOAT_EQ(camera().point().z, 7.0f);
  EXPECT_FLOAT_EQ(camera().forward().x, 2.0f);
  EXPECT_EQ(log.text(), "");
}

TEST_F(ScenarioView, UnusableCameraValuesAreRefused) {
  // Gives the camera a known good state, with forward (3, 0, 0), that the refused calls below must
  // leave as it is.
  run("aim", 1.0f, 2.0f, 3.0f, 4.0f, 2.0f, 3.0f);
  camera().setFovY(45.0f);
  const math::Position before = camera();
  qvtest::LogCapture log;
  // Eye and look-at point coincide, so there is no direction to look in.
  run("aim", 1.0f, 2.0f, 3.0f, 1.0f, 2.0f, 3.0f);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.text().rfind("SystemScenario::sys_setCameraPosition(): ", 0), 0u) << log.text();
  log.clear();
  run("setup", 0.0f, 0.0f);   // zero forward
  run("setup", 1.0f, std::nanf(""));
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.text().rfind("SystemScenario::sys_setupCamera(): ", 0), 0u) << log.text();
  EXPECT_FLOAT_EQ(camera().point().x, before.point().x);
  EXPECT_FLOAT_EQ(camera().forward().x, before.forward().x);

  log.clear();
  // Both ends of the range are excluded, and infinity and NaN are refused as well. Each value logs
  // one line, hence six, and the 45 set above stays.
  for (float fov : {0.0f, -5.0f, 180.0f, 500.0f, INFINITY, std::nanf("")}) run("fovY", fov);
  EXPECT_EQ(log.lines().size(), 6u);
  EXPECT_EQ(log.text().rfind("SystemScenario::sys_setCameraFovY(): ", 0), 0u) << log.text();
  EXPECT_FLOAT_EQ(call<float>("getFovY"), 45.0f);
  run("fovY", 179.0f);
  EXPECT_FLOAT_EQ(call<float>("getFovY"), 179.0f);
}

TEST_F(ScenarioView, FieldsOfViewAndTheGameViewEntries) {
  camera().setFovY(45.0f);
  camera().setAspectRatio(1.33f);
  // The horizontal angle follows from the vertical one and the aspect ratio: 2 * atan(1.33 *
  // tan(22.5 degrees)) is about 57.7 degrees.
  EXPECT_NEAR(call<float>("getFovX"), 57.7f, 0.05f);
  EXPECT_FLOAT_EQ(call<float>("aspect"), 1.33f);
  run("fovY", 60.0f);
  EXPECT_FLOAT_EQ(camera().getFovY(), 60.0f);

  // Set to true first, so that the false read later can only come from the script's setFreeLook
  // call.
  namedFlags().set("allowFreeLook", true);
  qvtest::LogCapture log;
  run("view", "Red wins");
  EXPECT_EQ(namedTexts().get("drawOverlayText"), "Red wins");
  EXPECT_FALSE(namedFlags().get("allowFreeLook"));
  EXPECT_EQ(log.text(),
            "SystemScenario:::sys_showStatus() not implemented.\n"
            "SystemScenario::sys_endScenario(): This function is no longer supported.  Use ScenarioEnd instead.\n");
  // endScenario only logs; it must not count as an end of the scenario in the world.
  EXPECT_EQ(World::getInstance()->getScenarioEnds(), 0);
}

}  // namespace
