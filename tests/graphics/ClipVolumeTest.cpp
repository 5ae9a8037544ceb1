/*
 * Checks that a ClipVolume built from a camera or from a portal has planes facing into the visible
 * space, and that points, spheres, quads, boxes and whole groups are sorted correctly against
 * them. The camera volume has four sides plus a front plane through the eye; a portal volume takes
 * its sides from the eye and the edges of the portal's one quad. Culling then uses the planes to
 * set flags on faces, models and groups and to rebuild the index counts. Log text is captured
 * where a constructor or print() reports what it did.
 */
#include "PortalWalk.h"
#include "TestHost.h"
#include "graphics/Camera.h"
#include "graphics/ClipVolume.h"
#include "graphics/Group.h"
#include "graphics/Model.h"
#include "graphics/Portal.h"
#include "support/LogCapture.h"
#include "support/RecordingGL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

graphics::Model quadModel(const std::string& name, const std::vector<math::Point>& corners) {
  return portalwalk::quad(name, corners[0], corners[1], corners[2], corners[3]);
}

// Sits at the origin looking along +X. The half angles are 22.5 degrees vertically and atan(1.33 *
// tan(22.5)), about 28.9 degrees, horizontally, so at distance x the volume reaches 0.414x up and
// 0.551x sideways. The limits in the tests below follow from these two factors.
Camera defaultCamera() {
  Camera camera;
  camera.setPosition(math::Position());
  camera.setFovY(45.0f);
  camera.setAspectRatio(1.33f);
  return camera;
}

}  // namespace

TEST(ClipVolumes, TheDefaultCameraLooksDownPlusX) {
  qvtest::LogCapture log("ewi");
  const ClipVolume volume(defaultCamera());
  EXPECT_EQ(log.text(), "Info: ClipVolume generated from camera: this should be 1: 1.\n");
  // Each plane passes through the eye, which is the origin here, so d is 0; a positive normal.x
  // means that the plane faces forward.
  for (const Plane* plane : {&volume.getTopPlane(), &volume.getBottomPlane(), &volume.getLeftPlane(),
                             &volume.getRightPlane(), &volume.getFrontPlane()}) {
    EXPECT_GT(plane->normal.x, 0.0f);
    EXPECT_EQ(plane->d, 0.0f);
  }
  EXPECT_TRUE(volume.usesFrontPlane());
  EXPECT_TRUE(volume.contains(math::Point(1, 0, 0)));
  EXPECT_FALSE(volume.contains(math::Point(-1, 0, 0)));
  EXPECT_FALSE(volume.contains(math::Point(1, 0, 0.5f))) << "above the top at 22.5 degrees";
  EXPECT_TRUE(volume.contains(math::Point(1, 0, 0.4f)));
  EXPECT_FALSE(volume.contains(math::Point(1, 0.6f, 0))) << "beside the left at 29 degrees";
  EXPECT_TRUE(volume.contains(math::Point(1, 0.5f, 0)));
  EXPECT_LT(volume.getLeftPlane().normal.y, 0.0f) << "the left plane faces right, into the volume";
  EXPECT_LT(volume.getTopPlane().normal.z, 0.0f);
}

TEST(ClipVolumes, BoundariesCountAsOutside) {
  const ClipVolume volume(defaultCamera());
  const Plane& left = volume.getLeftPlane();
  // A point on the left plane, in front of the eye.
  const math::Vector along = math::cross(left.normal, math::Vector::UP);
  // The cross product is perpendicular to the normal and the plane contains the origin, so the
  // vector read as a point lies in the plane. Its sign is picked to land in front of the eye, so
  // that the front plane cannot be what rejects it.
  const math::Point onPlane = (along.x > 0 ? along : along.negate()).toPoint();
  EXPECT_FALSE(volume.contains(onPlane));
  const math::Point centre = (onPlane.toVector() - left.normal * 2.0f).toPoint();
  // The radius comes from the plane's own distance(), negated because the centre is outside, so
  // sphere and plane touch without a rounding gap. Equality must count as a miss, and 0.001 more
  // as a hit.
  const float touching = -left.distance(centre);
  EXPECT_FALSE(volume.intersectsSphere(centre, touching)) << "touching from outside";
  EXPECT_TRUE(volume.intersectsSphere(centre, touching + 0.001f));
  EXPECT_TRUE(volume.intersectsSphere(math::Point(-0.1f, 0, 0), 1.0f)) << "spheres ignore the front plane";
  EXPECT_FALSE(volume.contains(math::Point(-0.1f, 0, 0)));
}

TEST(ClipVolumes, QuadsAndBoxesMeetTheVolumeUnlessOnePlaneHasThemAllOutside) {
  const ClipVolume volume(defaultCamera());
  // All four corners far to the left (+Y).
  EXPECT_FALSE(volume.intersectsQuad(math::Point(5, 10, -1), math::Point(5, 12, -1), math::Point(5, 12, 1),
                                     math::Point(5, 10, 1)));
  // Two corners outside the left plane, two outside the right: a wall
  // across the whole view.
  EXPECT_TRUE(volume.intersectsQuad(math::Point(5, 10, -1), math::Point(5, -10, -1), math::Point(5, -10, 1),
                                    math::Point(5, 10, 1)));
  // At x = -5 the top plane asks for z below about -2.07, so corners at z of -1 and 1 are all
  // outside it, whatever their y.
  EXPECT_FALSE(volume.intersectsQuad(math::Point(-5, 10, -1), math::Point(-5, -10, -1), math::Point(-5, -10, 1),
                                     math::Point(-5, 10, 1)))
      << "behind the eye";
  math::Box box;
  box.center = math::Point(10, 0, 0);
  box.halfExtent[0] = box.halfExtent[1] = box.halfExtent[2] = 1.0f;
  EXPECT_TRUE(volume.intersectsBox(box));
  box.center = math::Point(-10, 0, 0);
  EXPECT_FALSE(volume.intersectsBox(box));
  // At x = 11, the box's far side, the volume reaches only about 4.6 up, while the lowest corners
  // are at z = 29.
  box.center = math::Point(10, 0, 30);
  EXPECT_FALSE(volume.intersectsBox(box));
}

TEST(ClipVolumes, CullingDropsOnlyFacesWhollyOutsideOneSide) {
  const ClipVolume volume(defaultCamera());
  graphics::Model model("mesh");
  // 0 outside left, 1 outside right, 2 outside top, 3 and 4 outside left.
  model.allocateVertices(6);
  const math::Point points[6] = {math::Point(5, 10, 0),  math::Point(5, -10, 0), math::Point(5, 0, 10),
                                 math::Point(5, 12, 0), math::Point(5, 12, 1),  math::Point(5, 0, 0)};
  std::copy(points, points + 6, model.getVertices().begin());
  model.allocateTriangles(2);
  // A face is dropped when its corners share an outside bit. 8, 4 and 1 have none in common,
  // although no corner of this triangle is inside; the face may still span the view.
  model.getTriangles()[0] = graphics::TriStruct(0, 1, 2);  // codes 8, 4, 1: kept
  model.getTriangles()[1] = graphics::TriStruct(0, 3, 4);  // all outside left: culled
  model.allocateQuads(1);
  // Three corners share the left bit, but corner 5 is inside and clears it, so the quad stays.
  model.getQuads()[0] = graphics::QuadStruct(0, 3, 4, 5);
  model.allocatePolys(2);
  model.getPolys()[0] = graphics::PolyStruct(std::vector<int>{0, 3, 4});
  // Set beforehand to show that culling does not write the flag of a polygon without corners.
  model.getPolys()[1].mCulled = true;
  model.computeVertexNormals();
  graphics::Group group("room");
  group.addSubModel(model);
  graphics::Group far("far");
  far.addSubModel(quadModel("behind", {math::Point(-5, -1, -1), math::Point(-5, 1, -1), math::Point(-5, 1, 1),
                                       math::Point(-5, -1, 1)}));
  group.addSubGroup(far);
  portalwalk::place(group);

  volume.cullGroup(group, false);
  graphics::Model& culled = group.getSubModels()[0];
  EXPECT_TRUE(group.isVisible());
  EXPECT_TRUE(culled.isVisible());
  EXPECT_FALSE(culled.getTriangles()[0].mCulled);
  EXPECT_TRUE(culled.getTriangles()[1].mCulled);
  EXPECT_FALSE(culled.getQuads()[0].mCulled);
  EXPECT_TRUE(culled.getPolys()[0].mCulled);
  EXPECT_TRUE(culled.getPolys()[1].mCulled) << "a polygon without corners keeps its flag";
  // The index list is rebuilt from the kept faces: one triangle gives 3 indices, and its last
  // corner is vertex 2.
  ASSERT_EQ(culled.getNumTriangleIndices(), 3);
  EXPECT_EQ(culled.getTriangleIndices()[2], 2);
  EXPECT_EQ(culled.getNumQuadIndices(), 4);
  EXPECT_FALSE(group.getSubGroups()[0].isVisible()) << "a group behind the eye";

  // Forcing has to undo the earlier pass as well: the hidden group returns, and both triangles
  // give 2 * 3 = 6 indices.
  volume.cullGroup(group, true);
  EXPECT_TRUE(group.getSubGroups()[0].isVisible());
  EXPECT_TRUE(group.getSubGroups()[0].getSubModels()[0].isVisible());
  EXPECT_FALSE(group.getSubModels()[0].getTriangles()[1].mCulled) << "forced: every face kept";
  EXPECT_EQ(group.getSubModels()[0].getNumTriangleIndices(), 6);

  graphics::Model empty("empty");
  // A leftover count on a model without faces must be reset, or drawing would use indices that do
  // not exist.
  empty.setNumTriangleIndices(9);
  volume.cullModel(empty, true);
  EXPECT_EQ(empty.getNumTriangleIndices(), 0);
  EXPECT_EQ(empty.getNumQuadIndices(), 0);
}

TEST(ClipVolumes, APortalNeedsExactlyOneQuad) {
  qvtest::LogCapture log("ewi");
  graphics::Model shape = quadModel("P_AA_BR_1", {math::Point(5, -1, -1), math::Point(5, 1, -1), math::Point(5, 1, 1),
                                                  math::Point(5, -1, 1)});
  // The second quad makes the portal invalid. The constructor reports it and keeps the eye it was
  // given, but the side planes have the same values as those of a default volume, so such a volume
  // is not shaped by the portal.
  shape.getQuads().push_back(shape.getQuads().front());
  const Portal portal(shape, 0, 1);
  const ClipVolume volume(ClipVolume(), portal, math::Point(1, 2, 3));
  EXPECT_EQ(log.text(), "ClipVolume::ClipVolume: Invalid portal 'P_AA_BR_1' did not contain one and only one quad.\n");
  EXPECT_FALSE(volume.usesFrontPlane());
  math::Point eye;
  volume.getEye(eye);
  EXPECT_EQ(eye, math::Point(1, 2, 3));
  EXPECT_EQ(volume.getLeftPlane().normal, math::Vector(1, 0, 0));
  EXPECT_EQ(volume.getLeftPlane().d, 0.0f);
  EXPECT_EQ(volume.getSideColor(1)[1], 0.3f);
  EXPECT_EQ(volume.getSideColor(3)[2], 1.0f);
  EXPECT_EQ(volume.getSideColor(0)[0], 0.0f);
}

TEST(ClipVolumes, EveryRowOfThePortalEdgeTableSeesThroughTheQuad) {
  // The eye at the origin; a quad one unit across at x = 5, its corners
  // started at each corner and walked both ways round: it faces the eye or
  // away, with a horizontal or a vertical first edge, rising or falling.
  const math::Point ring[4] = {math::Point(5, -1, -1), math::Point(5, 1, -1), math::Point(5, 1, 1),
                               math::Point(5, -1, 1)};
  int rows = 0;
  for (int start = 0; start < 4; ++start) {
    // A step of 3 modulo 4 walks the ring backwards, so each starting corner is tried with both
    // windings.
    for (int step : {1, 3}) {
      std::vector<math::Point> corners;
      for (int i = 0; i < 4; ++i) corners.push_back(ring[(start + step * i) % 4]);
      const Portal portal(quadModel("door", corners), 0, 1);
      // Created after the portal and anew in each round, so the text holds just this volume's
      // message.
      qvtest::LogCapture log("ewi");
      const ClipVolume volume(ClipVolume(), portal, math::Point());
      EXPECT_EQ(log.text(), "Info: ClipVolume generated from portal: this should be 1: 1.\n") << start << " " << step;
      EXPECT_TRUE(volume.contains(math::Point(10, 0, 0)));
      // The quad reaches 1 unit from the axis at x = 5, so the view through it reaches 2 units at
      // x = 10; 1.9 is inside and 2.1 outside.
      EXPECT_TRUE(volume.contains(math::Point(10, 1.9f, 1.9f)));
      EXPECT_FALSE(volume.contains(math::Point(10, 2.1f, 0)));
      EXPECT_FALSE(volume.contains(math::Point(10, 0, -2.1f)));
      // The plane through the eye and the top edge has a normal of about (0.196, 0, -0.981),
      // tilted forward and so short of straight down.
      EXPECT_GT(volume.getTopPlane().normal.z, -1.0f);
      EXPECT_LT(volume.getTopPlane().normal.z, 0.0f) << "the top plane faces down";
      EXPECT_LT(volume.getLeftPlane().normal.y, 0.0f) << "the left plane faces right";
      ++rows;
    }
  }
  EXPECT_EQ(rows, 8);
}

TEST(ClipVolumes, PrintWritesTheFourSidePlanes) {
  qvtest::LogCapture log("i");
  // The argument is the indent of the heading; the plane lines are one tab deeper.
  ClipVolume().print(1);
  // Each tab is a message of its own.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "Info: \t", "Info: ClipVolume: Left, Right, Top, and Bottom planes follow.",
                             "Info: \t", "Info: \t", "Info: Left Plane: 1.000x + 0.000y + 0.000z + 0.000 = 0",
                             "Info: \t", "Info: \t", "Info: Right Plane: 1.000x + 0.000y + 0.000z + 0.000 = 0",
                             "Info: \t", "Info: \t", "Info: Top Plane: 1.000x + 0.000y + 0.000z + 0.000 = 0",
                             "Info: \t", "Info: \t", "Info: Bottom Plane: 1.000x + 0.000y + 0.000z + 0.000 = 0",
                         }));
}

TEST(ClipVolumes, TheOutlineIsDrawnInItsSideColours) {
  RecordingGL gl;
  const ClipVolume volume(defaultCamera());
  gl.clear();
  volume.draw(false);
  EXPECT_EQ(gl.count("glBegin"), 2);
  EXPECT_EQ(gl.count("glVertex3f"), 16 + 8);
  EXPECT_EQ(gl.count("glColor3fv"), 8);
  // The width change sits between push and pop, so the line state of the caller is restored.
  EXPECT_EQ(gl.callsNamed({"glPushAttrib", "glLineWidth", "glPopAttrib"}),
            (std::vector<std::string>{glCall("glPushAttrib", GL_LINE_BIT), glCall("glLineWidth", 3.0f),
                                      "glPopAttrib()"}));
  gl.clear();
  volume.draw(true);
  EXPECT_EQ(gl.calls()[1], glCall("glBegin", GL_TRIANGLES));
}
