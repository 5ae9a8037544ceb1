/*
 * Checks how Camera turns its position, field of view and clip planes into OpenGL state, and how
 * its movements change them. The tests that look at GL state first create a RecordingGL, call
 * apply(), and then read the recorded calls and matrices or the view matrix that apply() stores
 * globally. The movement tests compare points and vectors directly and never apply the camera.
 * Fields of view are in degrees, while the angles given to orbit() and turnLeft() are in radians.
 */
#include "TestHost.h"
#include "graphics/Camera.h"
#include "graphics/GLState.h"
#include "support/RecordingGL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

void expectNear(const math::XyzSet& a, const math::XyzSet& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Half the height of the view at the look-at point, which lies one length of forward away from the
// eye. Dividing by 360 instead of 180 halves the angle while converting it to radians: length 10
// at 45 degrees gives 10 * tan(22.5) = 4.14.
float halfHeight(const Camera& camera) {
  return camera.forward().length() * std::tan(camera.getFovY() * 3.14159265f / 360.0f);
}

}  // namespace

TEST(Camera, ADefaultCameraLooksAlongXWithZUpAndMultipliesItsPerspective) {
  RecordingGL gl;
  Camera camera;
  camera.apply();
  const float* r = camera.getViewRotation();
  // Rows of the column-major rotation: right, up, minus forward.
  EXPECT_EQ((std::vector<float>{r[0], r[4], r[8]}), (std::vector<float>{0, -1, 0}));
  EXPECT_EQ((std::vector<float>{r[1], r[5], r[9]}), (std::vector<float>{0, 0, 1}));
  EXPECT_EQ((std::vector<float>{r[2], r[6], r[10]}), (std::vector<float>{-1, 0, 0}));
  EXPECT_EQ(r[15], 1.0f);
  // The matrix argument is recorded just as "ptr", so its values are checked separately below. No
  // glLoadIdentity appears: the perspective is multiplied onto the projection already there.
  EXPECT_EQ(gl.calls(), (std::vector<std::string>{glCall("glMatrixMode", GL_PROJECTION), "glMultMatrixf(ptr)",
                                                  glCall("glMatrixMode", GL_MODELVIEW)}));
  ASSERT_EQ(gl.matrices().size(), 1u);
  const auto& m = gl.matrices()[0].m;
  // From 45 degrees, aspect 1.33 and planes 10 and 1000: m[5] is 1 / tan(22.5), m[0] is that over
  // 1.33, m[10] is 1010 / -990 and m[14] is 2 * 1000 * 10 / -990.
  EXPECT_NEAR(m[0], 1.81520f, 1e-4);
  EXPECT_NEAR(m[5], 2.41421f, 1e-4);
  EXPECT_NEAR(m[10], -1.02020f, 1e-4);
  EXPECT_EQ(m[11], -1.0f);
  EXPECT_NEAR(m[14], -20.2020f, 1e-3);
  for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15}) EXPECT_EQ(m[i], 0.0f) << i;
}

TEST(Camera, ApplyHandsTheViewToTheRenderState) {
  RecordingGL gl;
  Camera camera;
  camera.setPosition(math::Position(math::Point(10, -4, 3), math::Vector(0, 2, 0), math::Vector(0, 0, 1)));
  camera.apply();
  // The eye maps to the origin, a point ahead of it to minus Z in eye space.
  math::Point eye(10, -4, 3);
  getViewMatrix().transformPoint(eye);
  expectNear(eye, math::Point(0, 0, 0));
  // Five units ahead along +Y gives z = -5 although forward has length 2, so that length does not
  // scale the view.
  math::Point ahead(10, 1, 3);
  getViewMatrix().transformPoint(ahead);
  expectNear(ahead, math::Point(0, 0, -5));
  expectNear(camera.getViewForward(), math::Vector(0, 1, 0));
  expectNear(camera.getViewLeft(), math::Vector(-1, 0, 0));
}

TEST(Camera, CopiesStartWithTheIdentityRotationUntilApplied) {
  RecordingGL gl;
  Camera camera;
  camera.setFovY(60);
  camera.apply();
  Camera copy(camera);
  Camera assigned;
  assigned = camera;
  for (const Camera* c : {&copy, &assigned}) {
    const float* r = c->getViewRotation();
    // Indexes 0, 5, 10 and 15 form the diagonal. A copy takes the settings but not the rotation,
    // so it needs its own apply() before its view axes mean anything.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(r[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
    EXPECT_EQ(c->getFovY(), 60.0f);
  }
  copy.apply();
  EXPECT_EQ(copy.getViewRotation()[4], -1.0f);
}

TEST(Camera, TheValueConstructorMakesUpPerpendicularAndKeepsItsSettings) {
  const math::Position position(math::Point(1, 2, 3), math::Vector(2, 0, 0), math::Vector(0, 0, 1));
  Camera camera(position, math::Vector(1, 0, 1), 55, 1.5f, 0.5f, 50, 800, 600);
  // The up given, (1,0,1), times 4 minus forward times 2 is (4,0,4) - (4,0,0).
  expectNear(camera.up(), math::Vector(0, 0, 4));  // perpendicular to forward, scaled by |forward|^2
  EXPECT_EQ(camera.getFovY(), 55.0f);
  EXPECT_EQ(camera.getAspectRatio(), 1.5f);
  EXPECT_EQ(camera.getNearClip(), 0.5f);
  EXPECT_EQ(camera.getFarClip(), 50.0f);
  std::ostringstream text;
  text << Camera();
  EXPECT_EQ(text.str(),
            "Camera object, Position object: (0,0,0)>(1,0,0)^(0,0,1), fov: 45, aspect ratio: 1.33, near / far Clipping "
            "Planes: 10 / 1000");
}

TEST(Camera, TheDollyZoomKeepsTheLookAtPointAndTheViewSizeThere) {
  Camera camera;
  camera.setPosition(math::Position(math::Point(0, 0, 0), math::Vector(10, 0, 0), math::Vector(0, 0, 1)));
  const float size = halfHeight(camera);
  // The distance drops from 10 to 6, so the angle has to widen to about 69 degrees to keep the
  // same 4.14 in view.
  camera.dollyZoomIn(4);
  expectNear(camera.point(), math::Point(4, 0, 0));
  expectNear(camera.getLookAtPoint(), math::Point(10, 0, 0));
  EXPECT_NEAR(halfHeight(camera), size, 1e-4);
  EXPECT_GT(camera.getFovY(), 45.0f);
  camera.dollyZoomOut(4);
  EXPECT_NEAR(camera.getFovY(), 45.0f, 1e-3);
  const Camera before = camera;
  camera.dollyZoomIn(9.95f);  // would end 0.05 from the look-at point
  // The tolerance of 0 demands identical coordinates: a refused zoom moves nothing.
  expectNear(camera.point(), before.point(), 0);
  EXPECT_EQ(camera.getFovY(), before.getFovY());
  camera.dollyZoomOut(100);  // so narrow a view is refused too
  expectNear(camera.point(), before.point(), 0);
}

TEST(Camera, OrbitAndMoveEyeToKeepTheLookAtPoint) {
  Camera camera;
  camera.setPosition(math::Position(math::Point(0, 0, 0), math::Vector(10, 0, 0), math::Vector(0, 0, 1)));
  Camera still = camera;
  still.orbit(0, 0);
  expectNear(still.point(), camera.point(), 1e-5f);
  expectNear(still.forward(), camera.forward(), 1e-5f);
  expectNear(still.up(), camera.up(), 1e-5f);

  // A quarter turn takes the eye's offset from the look-at point from (-10,0,0) to (0,-10,0),
  // counterclockwise seen from above.
  camera.orbit(3.14159265f / 2, 0);
  expectNear(camera.getLookAtPoint(), math::Point(10, 0, 0));
  expectNear(camera.point(), math::Point(10, -10, 0));

  const math::Point target(13, 4, 5);
  camera.moveEyeTo(target);
  expectNear(camera.point(), target);
  expectNear(camera.getLookAtPoint(), math::Point(10, 0, 0));
}

TEST(Camera, TurnAwayFromPointsForwardFromThePointToTheEye) {
  Camera camera;
  camera.setPosition(math::Position(math::Point(0, 0, 0), math::Vector(3, 0, 0), math::Vector(0, 0, 1)));
  camera.turnAwayFrom(math::Point(0, 5, 0));
  expectNear(camera.forward(), math::Vector(0, -3, 0));
}

TEST(Camera, TheHorizontalFieldOfViewFollowsTheAspect) {
  Camera camera;
  camera.setFovX(45);
  // 2 * atan(tan(22.5) / 1.33) is 34.6 degrees.
  EXPECT_NEAR(camera.getFovY(), 34.6f, 0.05f);
  EXPECT_NEAR(camera.getFovX(), 45.0f, 1e-3);
  // With an aspect of 0 there is no vertical angle to derive, so setFovX() keeps the earlier one.
  camera.setAspectRatio(0);
  camera.setFovX(90);
  EXPECT_NEAR(camera.getFovY(), 34.6f, 0.05f);
}

TEST(Camera, MovesFollowTheCameraAxes) {
  Camera camera;  // +X forward, +Z up: +Y is left
  camera.moveLeft(2);
  expectNear(camera.point(), math::Point(0, 2, 0));
  camera.moveRight(5);
  camera.moveUp(1);
  camera.moveForward(4);
  camera.moveBackward(1);
  expectNear(camera.point(), math::Point(3, -3, 1));
  camera.turnLeft(3.14159265f / 2);
  expectNear(camera.forward(), math::Vector(0, 1, 0));
  // Azimuth runs counterclockwise from +X and stays positive, so -Y is three quarters of a turn,
  // not minus one quarter.
  EXPECT_NEAR(azimuthOf(math::Vector(0, -1, 0)), 3 * 3.14159265f / 2, 1e-5);
  EXPECT_EQ(azimuthOf(math::Vector(0, 0, 1)), 0.0f);
  EXPECT_NEAR(inclinationOf(math::Vector(1, 0, 0)), 3.14159265f / 2, 1e-6);
  EXPECT_EQ(inclinationOf(math::Vector(0, 0, 0)), 0.0f);
}

TEST(Camera, OrthographicModeSetsAViewportOfWindowFractionsAndItsBox) {
  RecordingGL gl;
  TestHost host(800, 600);
  Camera camera;
  camera.setProjectionMode(Camera::kOrthographic);
  camera.setViewportOrigin(0.5f, 0.25f);
  camera.setViewportWidth(0.5f);
  camera.setViewportHeight(0.75f);
  // The translation of 7 is a marker: it must survive apply(), which in orthographic mode does not
  // touch the view.
  setViewMatrix(Camera().getViewRotation(), 7, 7, 7);
  camera.apply();
  EXPECT_EQ(gl.calls(), (std::vector<std::string>{glCall("glMatrixMode", GL_PROJECTION),
                                                  glCall("glViewport", 400, 150, 400, 450),
                                                  glCall("glOrtho", 0.0, 1.0, -1.0, 0.0, 10.0, 1000.0)}));
  EXPECT_EQ(getViewMatrix().getData()[12], 7.0f) << "the view is left alone";
  gl.clear();
  Camera odd;
  odd.setProjectionMode(5);
  odd.apply();
  EXPECT_EQ(gl.calls(), (std::vector<std::string>{}));  // the projection was already selected
}
