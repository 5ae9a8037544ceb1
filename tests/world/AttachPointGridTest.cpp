/*
 * Checks how attach point sets are grouped into grids by height and how component footprints are
 * placed on them. Sets go into an APGridList first; placeComponent then takes a proxy with a
 * footprint and a facing, and on success writes the snapped position and the height back into it
 * and keeps its cells taken. Later placements in a test therefore depend on the earlier ones.
 */
#include "support/AssertHooks.h"
#include "wiring/APGridList.h"
#include "wiring/AttachPointSet.h"
#include "wiring/PhysicalProxy.h"

#include <gtest/gtest.h>

namespace {

// A proxy with a footprint of the given cells.
PhysicalProxy proxyOf(float xWidth, float yWidth, char facing = 'n') {
  PhysicalProxy proxy;
  proxy.setAttachPointSet(AttachPointSet(xWidth, yWidth, math::Point(0, 0, 0)));
  proxy.setFacing(facing);
  return proxy;
}

TEST(APGridList, SetsOfOneHeightShareAGrid) {
  APGridList grids;
  EXPECT_FALSE(grids.hasGrids());
  grids.addAttachPointSet(AttachPointSet(0.5f, 0.5f, math::Point(0, 0, 1)));
  grids.addAttachPointSet(AttachPointSet(0.5f, 0.5f, math::Point(1, 0, 1)));
  grids.addAttachPointSet(AttachPointSet(0.2f, 0.2f, math::Point(0, 0, 2)));
  EXPECT_EQ(grids.size(), 2);
  ASSERT_NE(grids.getFirstAttachPointSet(), nullptr);
  EXPECT_EQ(grids.getFirstAttachPointSet()->getCenter().x, 0.0f);
  // Each set is 0.5 wide, so the first ends at x = 0.25 and the second starts at 0.75; 0.5 lies in
  // the gap.
  EXPECT_EQ(grids.gridAt(0.5f, 0.0f), nullptr) << "between the two sets: no attach point";
  EXPECT_EQ(grids.gridAt(1.0f, 0.0f), grids.getGrid(0));
}

TEST(APGridList, AnEmptyListHasNoFirstSet) {
  qvtest::AssertRecorder asserts;
  const APGridList grids;
  EXPECT_EQ(grids.getFirstAttachPointSet(), nullptr);
  EXPECT_TRUE(asserts.fired("apGridList.size() > 0"));
}

TEST(APGridList, PlacementSnapsFitsAndOccupies) {
  APGridList grids;
  grids.addAttachPointSet(AttachPointSet(1.0f, 1.0f, math::Point(0, 0, 0.5f)));
  PhysicalProxy even = proxyOf(0.1f, 0.1f);
  ASSERT_TRUE(grids.placeComponent(0.01f, 0.01f, even));
  EXPECT_NEAR(even.getX(), 0.0f, 1e-6f) << "an even footprint sits on a cell line";
  EXPECT_NEAR(even.getY(), 0.0f, 1e-6f);
  EXPECT_EQ(even.getHeight(), 0.5f);
  PhysicalProxy odd = proxyOf(0.15f, 0.05f);
  ASSERT_TRUE(grids.placeComponent(0.31f, 0.31f, odd));
  EXPECT_NEAR(odd.getX(), 0.325f, 1e-5f) << "an odd one in the middle of a cell";
  PhysicalProxy overlap = proxyOf(0.1f, 0.1f);
  EXPECT_FALSE(grids.placeComponent(0.02f, 0.02f, overlap)) << "occupied";
  PhysicalProxy overhang = proxyOf(0.2f, 0.2f);
  // The set ends 0.5 from its centre, while half of the 0.2 footprint at 0.48 reaches to about
  // 0.58.
  EXPECT_FALSE(grids.placeComponent(0.48f, 0.48f, overhang)) << "past the edge";
  EXPECT_FALSE(grids.placeComponent(3.0f, 3.0f, overhang)) << "on no grid";
  EXPECT_EQ(grids.getComponentCount(), 2);
  // Unturned, 0.3 along x around -0.4 would reach -0.55, past the edge at -0.5.
  PhysicalProxy turned = proxyOf(0.3f, 0.05f, 'e');
  EXPECT_TRUE(grids.placeComponent(-0.4f, 0.0f, turned)) << "turned, the long side runs along y";
}

}  // namespace
