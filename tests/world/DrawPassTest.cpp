#include "graphics/LightManager.h"
#include "graphics/ShadowModelPrimitive.h"
#include "graphics/Structure.h"
#include "graphics/VisualProperties.h"
#include "support/LogCapture.h"
#include "support/RecordingGL.h"
#include "world/Visible.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const math::Line2D kLine(math::Point(0, 0, 0), math::Point(3, 0, 0), 1);

// The shadow model primitive of an empty structure: the structure pushes
// its own place (view, camera and its matrix as one) inside the object's
// push; without a light its flat shadow draws nothing.
const std::vector<std::string> kShadowedModelAlone{"glPushMatrix()", "glPushMatrix()", "glLoadMatrixf(ptr)",
                                                   "glPopMatrix()", "glPopMatrix()"};

std::vector<std::string> withoutErrorChecks(const std::vector<std::string>& calls) {
  std::vector<std::string> kept;
  for (const std::string& call : calls) {
    if (call != "glGetError()") kept.push_back(call);
  }
  return kept;
}

// A fade record that ends translucent: the model goes to the alpha pass.
VisualProperties fadedRecord() {
  VisualProperties faded;
  faded.setStartColor(Color(255, 0, 0, 128));
  faded.setEndColor(Color(255, 0, 0, 128));
  return faded;
}

TEST(DrawPasses, EachPassDrawsItsPrimitivesBetweenAPushAndAPop) {
  RecordingGL gl;
  Visible object;
  // Cones and lines are drawn once switched on.
  object.setPrimitiveActiveState(object.addLine(kLine, nullptr), true);  // opaque
  object.getPrimitiveList().add(ShadowModelPrimitive(graphics::Structure()));  // opaque until faded
  object.setRoom(3);

  const std::vector<std::string> line{"glPushMatrix()", "glPushMatrix()", "glLoadMatrixf(ptr)", "glColor4f(1,1,1,1)",
                                      glCall("glDisable", GL_TEXTURE_2D), glCall("glEnable", GL_BLEND),
                                      "glLineWidth(1)", glCall("glBegin", GL_LINES), "glVertex3f(0,0,0)",
                                      "glVertex3f(3,0,0)", "glEnd()", glCall("glEnable", GL_TEXTURE_2D),
                                      glCall("glDisable", GL_BLEND), "glPopMatrix()", "glPopMatrix()"};
  std::vector<std::string> both = line;
  both.insert(both.end(), kShadowedModelAlone.begin(), kShadowedModelAlone.end());
  object.drawOpaque();
  EXPECT_EQ(LightManager::getCurrentRoom(), 3);
  EXPECT_EQ(withoutErrorChecks(gl.calls()), both)
      << "the line in world space under the view, in its fade colour, then the model with its depth";
  gl.clear();
  object.drawAlpha();
  EXPECT_EQ(withoutErrorChecks(gl.calls()), std::vector<std::string>{});
  EXPECT_EQ(gl.count("glGetError"), 1) << "the alpha pass ends with an error check";

  // Faded, the model moves to the alpha pass.
  object.getPrimitiveList().at(1).setVisualProperties(fadedRecord());
  gl.clear();
  object.drawOpaque();
  EXPECT_EQ(withoutErrorChecks(gl.calls()), line);
  gl.clear();
  object.drawAlpha();
  EXPECT_EQ(withoutErrorChecks(gl.calls()), kShadowedModelAlone);

  // Out of view, inactive: nothing.
  for (bool inView : {false, true}) {
    object.setInView(inView);
    object.setActive(!inView);
    gl.clear();
    object.drawOpaque();
    object.drawAlpha();
    EXPECT_TRUE(gl.calls().empty()) << inView;
  }
  // An inactive line draws nothing between its push and pop; a model
  // primitive draws whether active or not; draw itself ignores the view.
  object.setPrimitiveActiveState(object.getPrimitiveList().at(0).getID(), false);
  gl.clear();
  object.draw();
  std::vector<std::string> expected{"glPushMatrix()", "glPopMatrix()"};
  expected.insert(expected.end(), kShadowedModelAlone.begin(), kShadowedModelAlone.end());
  EXPECT_EQ(gl.calls(), expected);
}

TEST(DrawPasses, GLErrorsOfTheAlphaPassAreReported) {
  RecordingGL gl;
  Visible object;
  object.addLine(kLine, nullptr);
  gl.queueError(GL_INVALID_OPERATION);
  qvtest::LogCapture log("e");
  object.drawAlpha();
  EXPECT_EQ(log.lines(), std::vector<std::string>{"GL error in PrimitiveList::drawTranslucent: 0x502"});
}

TEST(DrawPasses, TheDebugViewDrawsTheBoxesAsLines) {
  RecordingGL gl;
  Visible object;
  object.addColBox(math::Line2D(math::Point(-1, -1, 0), math::Point(1, 1, 0), 0), nullptr);
  object.setPrimitiveActiveState(object.addLine(kLine, nullptr), true);
  object.updateCollisionArea();
  object.debugDraw();
  const std::vector<std::string>& calls = gl.calls();
  // The line, the collision box (in the view's frame), the area's box and
  // the primitive box: four line batches of which three are boxes.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), glCall("glBegin", GL_LINES)), 4);
  EXPECT_EQ(gl.count("glVertex3f"), 2 + 3 * 18) << "nine lines a box";
  EXPECT_EQ(gl.count("glLoadMatrixf"), 5) << "each box in its own frame under the view, the line under the view";
  EXPECT_EQ(gl.count("glColor3ub"), 3);
  for (GLenum off : {GL_TEXTURE_2D, GL_DEPTH_TEST}) {
    EXPECT_NE(std::find(calls.begin(), calls.end(), glCall("glDisable", off)), calls.end()) << off;
  }
  EXPECT_EQ(gl.callsNamed({"glEnable", "glDisable"}).back(), glCall("glEnable", GL_TEXTURE_2D))
      << "texturing is back on after the boxes";
}

}  // namespace
