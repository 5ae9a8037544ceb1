// One tile, wire and tag of the wiring panel on the recording GL table, and
// the panel's three geometric tests.

#include "screens/wiring/WiringDrawing.h"

#include "GuiFixture.h"
#include "util/SlowableClock.h"
#include "wiring/LogicalProxy.h"
#include "wiring/LogicalWire.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The colour bytes of the strip draws, in order, as "r,g,b,a".
std::vector<std::string> stripColours(const RecordingGL& gl) {
  std::vector<std::string> colours;
  for (const std::string& call : gl.calls()) {
    // With a start position of 0, rfind can match at the very beginning only, which makes this a
    // prefix test.
    if (call.rfind("glColor4ubv", 0) == 0) colours.push_back(call);
  }
  return colours;
}

class TileGeometry : public qvtest::GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    source.setPanelPosition(0, 0);
    dest.setPanelPosition(1000, 0);
    // The press points are the tiles' centres, 125 being half of a tile's 250 units. The wire thus
    // runs from (125, 125) to (1125, 125), 1000 units along x.
    wire.setEndPoints(125, 125, 125, 125);
    wiring_drawing::setClock(&clock);
  }
  void TearDown() override {
    // The drawing code holds a pointer to this fixture's clock, so it must let go before the
    // fixture is destroyed.
    wiring_drawing::setClock(nullptr);
    GuiTest::TearDown();
  }
  // The texture coordinates u of the first strip's first and last pair.
  std::pair<float, float> firstU() const {
    // At least one draw must have been recorded. The values alternate u and v, so the last u is
    // second from the end.
    const std::vector<float>& uv = gl.draws().front().texCoords.values;
    return {uv[0], uv[uv.size() - 2]};
  }

  // Declared before the clock, whose function reads it, because members are initialised in the
  // order of their declaration.
  uint32_t ticks = 0;
  SlowableClock clock{[this] { return ticks; }};
  LogicalProxy source;
  LogicalProxy dest;
  LogicalWire wire{0, 0, nullptr};
};

}  // namespace

TEST_F(TileGeometry, TilesAreHitStrictlyInside) {
  // The tile now covers x from 100 to 350 and y from 200 to 450.
  source.setPanelPosition(100, 200);
  EXPECT_EQ(tileContainsPoint(source, 101, 201), source.getID());
  EXPECT_EQ(tileContainsPoint(source, 100, 300), 0) << "the left edge is outside";
  EXPECT_EQ(tileContainsPoint(source, 349.9f, 449.9f), source.getID());
  EXPECT_EQ(tileContainsPoint(source, 350, 300), 0);
  EXPECT_TRUE(tileInRect(source, 99, 199, 351, 451, false));
  EXPECT_FALSE(tileInRect(source, 100, 199, 351, 451, false)) << "one edge on the band's border";
  EXPECT_FALSE(tileInRect(source, 99, 199, 300, 451, false)) << "half covered";
  EXPECT_TRUE(tileInRect(source, 99, 199, 300, 451, true)) << "with overlap a corner suffices";
  // This band meets the tile at its corner (100, 200) and nowhere else, and touching is no
  // overlap.
  EXPECT_FALSE(tileInRect(source, 0, 0, 100, 200, true));
}

TEST_F(TileGeometry, TagsAreHitWithinEightyUnitsOfTheirCentre) {
  // From (125, 125) to (1125, 125): the tag's centre at t 0.5 is (625, 125).
  EXPECT_EQ(wireTagContainsPoint(wire, source, dest, 625 + 79.9f, 125), wire.getID());
  EXPECT_EQ(wireTagContainsPoint(wire, source, dest, 625 + 80, 125), 0);
  EXPECT_EQ(wireTagContainsPoint(wire, source, dest, 625, 125 - 79.9f), wire.getID());
  wire.setTagPosition(0.0f);
  EXPECT_EQ(wireTagContainsPoint(wire, source, dest, 125, 125), wire.getID());
}

TEST_F(TileGeometry, UntexturedTilesAreFlatAndSelectedOnesHaveAHaloBelow) {
  drawComponentTile(source, 0, 0, 0, 0, 1.0f, 1.0f);
  EXPECT_EQ(gl.callsNamed({"glColor4ub", "glColor4f"}), std::vector<std::string>{glCall("glColor4ub", 63, 111, 150, 255)});
  EXPECT_EQ(gl.callsNamed({"glVertex3f"}),
            (std::vector<std::string>{glCall("glVertex3f", 0.0f, 0.0f, 0.0f), glCall("glVertex3f", 0.0f, 0.0f, 250.0f),
                                      glCall("glVertex3f", 250.0f, 0.0f, 250.0f),
                                      glCall("glVertex3f", 250.0f, 0.0f, 0.0f)}));
  gl.clear();
  source.setSelected(true);
  drawComponentTile(source, 0, 0, 0, 0, 1.0f, 0.5f);
  const std::vector<std::string> colours = gl.callsNamed({"glColor4ub", "glColor4f"});
  // The halo comes first so that the tile covers its middle. Alpha 0.5 gives 127.5 of 255, cut to
  // 127.
  EXPECT_EQ(colours, (std::vector<std::string>{glCall("glColor4f", 0.8f, 0.8f, 0.8f, 0.5f),
                                               glCall("glColor4ub", 63, 111, 150, 127)}));
  // The halo sticks out 12.5 units on each side, a twentieth of the tile's 250.
  EXPECT_EQ(gl.callsNamed({"glVertex3f"}).front(), glCall("glVertex3f", -12.5f, 0.0f, -12.5f));
  EXPECT_EQ(gl.count("glBegin"), 2);
}

TEST_F(TileGeometry, WiresShowTheirPaletteColourAndASelectedOneAHalo) {
  drawWire(wire, source, dest, 0, 0, 0, 0, 1.0f);
  ASSERT_EQ(gl.draws().size(), 1u);
  EXPECT_EQ(stripColours(gl).size(), 1u);
  const std::vector<float>& v = gl.draws()[0].vertices.values;
  // A vertex has three floats, so indices 2 and 5 are the z of the first two vertices. The wire
  // runs along x, and its width therefore shows in z.
  EXPECT_NEAR(v[2] - v[5], 30.0f, 1e-3) << "30 units wide";
  gl.clear();
  wire.setSelected(true);
  wire.setWireColor(3);
  drawWire(wire, source, dest, 0, 0, 0, 0, 1.0f);
  ASSERT_EQ(gl.draws().size(), 2u);
  const std::vector<float>& halo = gl.draws()[0].vertices.values;
  EXPECT_NEAR(halo[2] - halo[5], 40.0f, 1e-3) << "5 units of halo on each side";
  EXPECT_EQ(stripColours(gl).size(), 2u);
}

TEST_F(TileGeometry, WiresPulseForTheFirstMomentsOfEveryCycle) {
  struct Case {
    uint32_t now;
    int32_t ctime;
    float u0;
  };
  // The texture rests at 0.07 and moves by 0.25 per 100 ms during the pulse, which is over by 400
  // ms. An age of 3100 ms shifts it as 100 ms does, and a creation time 100 ms ahead shifts it the
  // other way.
  const Case cases[] = {
      {10000, 10000, 0.07f}, {10200, 10000, 0.07f - 0.5f}, {10400, 10000, 0.07f}, {13100, 10000, 0.07f - 0.25f},
      {12000, 10000, 0.07f}, {10000, 10100, 0.07f + 0.25f},
  };
  for (const Case& c : cases) {
    gl.clear();
    ticks = c.now;
    clock.resetClocks();
    ticks = c.now + static_cast<uint32_t>(0);
    // Sets the creation time relative to the clock's own reading, so the wire's age is now - ctime
    // whatever the clock starts from. For 10200 and 10000 the wire is 200 ms old.
    wire.setCTime(c.ctime - static_cast<int32_t>(c.now) + clock.getMillisecondsSinceStart());
    drawWire(wire, source, dest, 0, 0, 0, 0, 1.0f);
    EXPECT_NEAR(firstU().first, c.u0, 1e-4) << c.now << " " << c.ctime;
  }
}

TEST_F(TileGeometry, TagsReachFurtherTowardTheDestination) {
  drawWireTag(wire, source, dest, 0, 0, 0, 0, 1.0f);
  ASSERT_EQ(gl.draws().size(), 2u);
  const std::vector<float>& outer = gl.draws()[0].vertices.values;
  EXPECT_NEAR(outer[0], 625 - 66.0f, 1e-3);
  // The third value from the end is the x of the last vertex.
  EXPECT_NEAR(outer[outer.size() - 3], 625 + 82.5f, 1e-3);
  const std::vector<float>& inner = gl.draws()[1].vertices.values;
  EXPECT_NEAR(inner[0], 625 - 55.0f, 1e-3);
  gl.clear();
  // With both tiles in one place the two press points coincide as well.
  dest.setPanelPosition(0, 0);
  drawWireTag(wire, source, dest, 0, 0, 0, 0, 1.0f);
  EXPECT_TRUE(gl.draws().empty()) << "a wire of no length draws no tag";
}
