/*
 * Checks the queue that holds translucent meshes back until drawAlphaGeometry() runs. With
 * drawAlphaImmediately off, drawing a model records the mesh, the modelview matrix and the current
 * light room instead of issuing GL calls; the later call replays them and empties the queue. The
 * queue, the flag and the current room are shared by the whole process, so the fixture resets them
 * around a test, and a recording GL shows which calls came out and in what order.
 */
#include "EngineFlags.h"
#include "TestModels.h"
#include "graphics/AlphaGeometry.h"
#include "graphics/GLState.h"
#include "graphics/LightManager.h"
#include "support/RecordingGL.h"
#include "support/TargaFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The members exist before SetUp runs and outlast TearDown, so both can rely on the flags and the
// recording GL.
struct DeferredAlpha : ::testing::Test {
  void SetUp() override {
    clearAlphaGeometry();
    drawAlphaImmediately = false;
    qvtest::fileTarga("textures/alphawhite.tga", 4, 4, 3);
    glass = testmodels::material("alphawhite.tga", Color(255, 255, 255, 128));
  }
  void TearDown() override {
    clearAlphaGeometry();
    LightManager::setCurrentRoom(-1);
  }
  // A pane at x, queued under a modelview matrix that moves by x.
  graphics::Model pane(float x) { return testmodels::floorQuad("pane", x, 0, x + 1, 1, 1, glass); }
  // The matrix is column-major, so x sits in element 12, the translation along x.
  void queueUnder(graphics::Model& model, float x) {
    gl.setModelview({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1});
    model.draw();
  }

  EngineFlags flags;
  RecordingGL gl;
  int glass = -1;
};

}  // namespace

TEST_F(DeferredAlpha, QueuedMeshesAreDrawnInQueuingOrderUnderTheirMatrices) {
  graphics::Model near = pane(1), far = pane(50);
  queueUnder(far, 50);
  queueUnder(near, 1);
  EXPECT_EQ(getNumQueuedAlphaModels(), 2);
  EXPECT_EQ(gl.count("glDrawElements"), 0);
  // Forgets what queuing recorded, so the lists below hold the replay alone.
  gl.clear();
  drawAlphaGeometry();
  ASSERT_EQ(gl.draws().size(), 2u);
  // The x of each draw's first corner.
  const auto firstX = [](const RecordingGL::Draw& draw) {
    // Vertices are flat runs of three floats, so the lowest index times 3 is the x of that corner.
    return draw.vertices.values.at(*std::min_element(draw.indices.begin(), draw.indices.end()) * 3);
  };
  EXPECT_EQ(firstX(gl.draws()[0]), 50.0f) << "the far pane first: queued first, never sorted";
  EXPECT_EQ(firstX(gl.draws()[1]), 1.0f);
  ASSERT_EQ(gl.matrices().size(), 2u);
  EXPECT_EQ(gl.matrices()[0].m[12], 50.0f);
  EXPECT_EQ(gl.matrices()[1].m[12], 1.0f);
  // State is set once around the whole queue: two meshes give two matrix loads but a single push,
  // pop and blend setup.
  EXPECT_EQ(gl.callsNamed({"glPushMatrix", "glBlendFunc", "glEnable", "glLoadMatrixf", "glPopMatrix", "glDisable"}),
            (std::vector<std::string>{"glPushMatrix()", glCall("glBlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
                                      glCall("glEnable", GL_BLEND), "glLoadMatrixf(ptr)", "glLoadMatrixf(ptr)",
                                      "glPopMatrix()", glCall("glDisable", GL_BLEND)}));
  EXPECT_EQ(getNumQueuedAlphaModels(), 0);
  EXPECT_FALSE(drawAlphaImmediately);
}

TEST_F(DeferredAlpha, AQueuedMeshKeepsTheLightRoomOfItsMoment) {
  graphics::Model inRoomTwo = pane(0);
  LightManager::setCurrentRoom(2);
  queueUnder(inRoomTwo, 0);
  LightManager::setCurrentRoom(0);  // the walk moved on
  drawAlphaGeometry();
  EXPECT_EQ(LightManager::getCurrentRoom(), 2) << "drawn with room 2 current, and left there";
}

TEST_F(DeferredAlpha, WithTheFlagOffTheQueueIsDroppedUndrawn) {
  // The flag is cleared before the pane is queued, yet the drain still has to empty the queue and
  // reset drawAlphaImmediately.
  namedFlags().set("drawAlphaGeometry", false);
  graphics::Model a = pane(0);
  queueUnder(a, 0);
  drawAlphaImmediately = true;
  gl.clear();
  drawAlphaGeometry();
  EXPECT_TRUE(gl.calls().empty());
  EXPECT_EQ(getNumQueuedAlphaModels(), 0);
  EXPECT_FALSE(drawAlphaImmediately);
}

TEST_F(DeferredAlpha, AnEmptyQueueStillSetsUpAndLeavesBlendingOff) {
  // Blending is already on, so the closing glDisable is a real change of state.
  enableGLCap(GL_BLEND);
  drawAlphaImmediately = true;  // as the GUI may have left it
  gl.clear();
  drawAlphaGeometry();
  EXPECT_EQ(gl.calls(), (std::vector<std::string>{"glPushMatrix()",
                                                  glCall("glBlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
                                                  "glPopMatrix()", glCall("glDisable", GL_BLEND)}));
  EXPECT_FALSE(isGLCapEnabled(GL_BLEND));
  EXPECT_FALSE(drawAlphaImmediately);
}
