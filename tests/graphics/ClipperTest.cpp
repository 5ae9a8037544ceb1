/*
 * Checks the line-against-face tests of Clipper and the functions that list the edges of quads,
 * polygons, boxes and clip volumes. The crossing tests look up a face's corners in a shared vertex
 * array, reject lines parallel to the face by its normal, and compare the side on which the line
 * passes each edge. Edges are stored as a starting corner together with the vector to it from the
 * other end.
 */
#include "graphics/Camera.h"
#include "graphics/ClipVolume.h"
#include "graphics/Clipper.h"
#include "graphics/PolyStruct.h"
#include "graphics/QuadStruct.h"
#include "graphics/TriStruct.h"
#include "util/ErrorLog.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A unit square stored row by row, so walking around its rim takes the index order 0, 1, 3, 2.
const std::vector<math::Point> kCorners = {math::Point(0, 0, 0), math::Point(1, 0, 0), math::Point(0, 1, 0),
                                           math::Point(1, 1, 0)};

// The crossing tests need a face normal, which is set here by hand. The face is taken by value so
// that temporaries can be passed in.
template <class Face>
Face upFacing(Face face) {
  face.mNormal[2] = 1.0f;
  return face;
}

}  // namespace

TEST(Clipper, ALineCrossesAFaceWhenItsPointIsOnOneSideOfEveryEdge) {
  const graphics::TriStruct forward = upFacing(graphics::TriStruct(0, 1, 2));
  const graphics::TriStruct backward = upFacing(graphics::TriStruct(0, 2, 1));
  const graphics::QuadStruct quad = upFacing(graphics::QuadStruct(0, 1, 3, 2));
  const graphics::PolyStruct poly = upFacing(graphics::PolyStruct({0, 1, 3, 2}));
  const math::Vector down(0, 0, 1);

  EXPECT_TRUE(Clipper::lineCrossesTriangle(math::Point(0.2f, 0.2f, 5), down, forward, kCorners))
      << "the face lies behind the origin: the line runs both ways";
  EXPECT_FALSE(Clipper::lineCrossesTriangle(math::Point(0.5f, 0, 5), down, forward, kCorners))
      << "on an edge the zero counts as +1, the inside as -1";
  // The same point on the edge from (0,0) to (1,0) now passes: reversed winding makes the inside
  // +1, which agrees with the zero. Whether an edge belongs to a face thus depends on its winding.
  EXPECT_TRUE(Clipper::lineCrossesTriangle(math::Point(0.5f, 0, 5), down, backward, kCorners));
  EXPECT_FALSE(Clipper::lineCrossesTriangle(math::Point(0.8f, 0.8f, 5), down, forward, kCorners));
  EXPECT_FALSE(Clipper::lineCrossesTriangle(math::Point(0.2f, 0.2f, 0), math::Vector(1, 0, 0), forward, kCorners))
      << "in the face's plane";
  // The direction's dot product with the normal is 0.000009, small enough to be treated as
  // parallel.
  EXPECT_FALSE(Clipper::lineCrossesTriangle(math::Point(0.2f, 0.2f, 0), math::Vector(1, 0, 0.000009f), forward,
                                            kCorners));
  EXPECT_TRUE(Clipper::lineCrossesQuad(math::Point(0.8f, 0.8f, -2), down, quad, kCorners));
  EXPECT_FALSE(Clipper::lineCrossesQuad(math::Point(1.5f, 0.5f, -2), down, quad, kCorners));
  EXPECT_TRUE(Clipper::lineCrossesPolygon(math::Point(0.8f, 0.8f, -2), down, poly, kCorners));
  EXPECT_FALSE(Clipper::lineCrossesTriangle(math::Point(0.2f, 0.2f, 5), down, upFacing(graphics::TriStruct(0, 1, 9)),
                                            kCorners))
      << "a corner outside the vertex array";
}

TEST(ClipperDeathTest, TheCrossingPointIsNotOfferedAndEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  math::Point crossing;
  EXPECT_EXIT(
      {
        ErrorLog::setSuspendFunction(&ErrorLog::defaultSuspend);
        Clipper::getLinePolyIntersection(math::Point(0.2f, 0.2f, 5), math::Vector(0, 0, 1),
                                         upFacing(graphics::TriStruct(0, 1, 2)), kCorners, crossing);
      },
      testing::ExitedWithCode(255), "Clipper::getLinePolyIntersection called -- this function is not implemented!!");
}

TEST(Clipper, EdgesOfFacesBoxesAndVolumes) {
  math::Point corners[4];
  math::Vector edges[4];
  ASSERT_TRUE(Clipper::getQuadEdges(graphics::QuadStruct(0, 1, 3, 2), kCorners, corners, edges));
  EXPECT_EQ(corners[2], math::Point(1, 1, 0));
  EXPECT_EQ(edges[0], math::Vector(-1, 0, 0)) << "corner 0 minus corner 1";
  EXPECT_EQ(edges[3], math::Vector(0, 1, 0)) << "the last corner pairs with the first";
  std::vector<math::Point> polyCorners;
  std::vector<math::Vector> polyEdges;
  EXPECT_EQ(Clipper::getPolygonEdges(graphics::PolyStruct({0, 1, 2}), kCorners, polyCorners, polyEdges), 3);
  // The vectors still hold the three edges of the call before, so this also shows that they are
  // emptied.
  EXPECT_EQ(Clipper::getPolygonEdges(graphics::PolyStruct(std::vector<int>{}), kCorners, polyCorners, polyEdges), 0);
  EXPECT_TRUE(polyEdges.empty());

  math::Box box;
  box.halfExtent[0] = 1;
  box.halfExtent[1] = 2;
  box.halfExtent[2] = 3;
  math::Point origins[Clipper::kBoxEdges];
  math::Vector boxEdges[Clipper::kBoxEdges];
  Clipper::getBoxEdges(box, origins, boxEdges);
  EXPECT_EQ(origins[0], math::Point(1, 2, 3));
  // The vector is (1,2,3) minus (1,2,-3), the full height of 6 along Z.
  EXPECT_EQ(boxEdges[0], math::Vector(0, 0, 6));
  EXPECT_EQ(origins[11], math::Point(-1, -2, 3));
  EXPECT_EQ(boxEdges[11], math::Vector(0, 0, 6));

  Camera camera;
  camera.setPosition(math::Position(math::Point(1, 2, 3), math::Vector::FORWARD, math::Vector::UP));
  const ClipVolume volume(camera);
  math::Point eyes[Clipper::kVolumeEdges];
  math::Vector rays[Clipper::kVolumeEdges];
  Clipper::getClipVolumeEdges(volume, eyes, rays);
  EXPECT_EQ(eyes[3], math::Point(1, 2, 3));
  EXPECT_GT(rays[0].x, 0.0f);
  EXPECT_GT(rays[0].y, 0.0f) << "top left";
  EXPECT_GT(rays[0].z, 0.0f);
  EXPECT_LT(rays[2].y, 0.0f) << "bottom right";
  EXPECT_LT(rays[2].z, 0.0f);
}
