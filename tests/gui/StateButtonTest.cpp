/*
 * Clicks controls that step through a few values and checks the value, the reports and the picture
 * that follow. A button moves on by one state a click, and a colour chooser takes the number of
 * the cell under the press. The click helper sends a press addressed to the control by name and
 * then a release notice, so a control has to be named first. The events it causes stay queued
 * until the test reads them.
 */
#include "GuiFixture.h"
#include "graphics/TextureManager.h"
#include "gui/vcButton.h"
#include "gui/vcColor.h"
#include "support/AssertHooks.h"

#include <gtest/gtest.h>

#include <cmath>

using qvtest::GuiTest;

namespace {

using Names = std::vector<std::string>;

// A click as the pointer makes it: a press on the control, a release
// anywhere.
template <class Control>
void click(Control& control, int x = 0, int y = 0) {
  control.handleComponentEvent(Event(EvMouseDownLeft, "", control.getName(), x, y));
  Event release(EvMouseUpLeftNotify);
  // The release names another component, and the click still has to count.
  release.s = "Elsewhere";
  control.handleComponentEvent(release);
}

}  // namespace

TEST_F(GuiTest, AMultiStateButtonAdvancesOneStateAClick) {
  struct Case {
    bool wraps;
    std::vector<float> states;
    size_t changes;
  };
  // Both buttons start at 0 and run to 2. The wrapping one goes on to 0 and reports four changes;
  // the other stays at 2, and its last two clicks report nothing.
  for (const Case& c : {Case{true, {1, 2, 0, 1}, 4}, Case{false, {1, 2, 2, 2}, 2}}) {
    vcButton button(c.wraps, 0, 2, 0, 1);
    button.setName("Mode");
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
      click(button);
      seen.push_back(button.snappedValue());
    }
    EXPECT_EQ(seen, c.states) << c.wraps;
    size_t changes = 0;
    for (const Event& event : queuedEvents()) {
      if (event.type == EvMajorChange) {
        // Changes stop for good once the end is reached, so the number of changes so far is also
        // the index of the click that caused this one.
        EXPECT_EQ(event.f, c.states[changes]);
        ++changes;
      }
      EXPECT_NE(event.type, EvUpUI) << "no UpUI from a multi-state button";
    }
    EXPECT_EQ(changes, c.changes) << c.wraps;
  }
}

TEST_F(GuiTest, AMultiStateButtonShowsItsStatePictureOnly) {
  qvtest::AssertRecorder asserts;
  vcButton button(true, 0, 2, 1, 1);
  button.setAlpha(0.5f);
  button.setSize(300, 200);
  // State 5 is outside 0 to 2. That is reported, but the picture is stored all the same and can be
  // read back.
  graphics::Texture* stored = button.setStateTexture(5, "textures/state5.tga");
  EXPECT_TRUE(asserts.firedIn("vcButton", "getMin() <= state && state <= getMax()"));
  EXPECT_EQ(button.stateTexture(5), stored);
  EXPECT_NE(stored, nullptr);
  gl.clear();
  button.drawSelf();
  EXPECT_EQ(gl.count("glBegin"), 0) << "state 1 has no picture";
  button.setStateTexture(1, "textures/state1.tga");
  EXPECT_EQ(asserts.count(), 1u);
  gl.clear();
  button.drawSelf();
  // The vertical texture coordinate is 1 at z 0 and 0 at z 200, so it runs against z. The picture
  // fills the whole 300 by 200.
  EXPECT_EQ(gl.callsNamed({"glTexCoord2f", "glVertex3f"}),
            (Names{glCall("glTexCoord2f", 0.0f, 1.0f), glCall("glVertex3f", 0.0f, 0.0f, 0.0f),
                   glCall("glTexCoord2f", 0.0f, 0.0f), glCall("glVertex3f", 0.0f, 0.0f, 200.0f),
                   glCall("glTexCoord2f", 1.0f, 0.0f), glCall("glVertex3f", 300.0f, 0.0f, 200.0f),
                   glCall("glTexCoord2f", 1.0f, 1.0f), glCall("glVertex3f", 300.0f, 0.0f, 0.0f)}));
}

TEST_F(GuiTest, AColourChooserChoosesTheCellUnderThePress) {
  vcColor chooser(4);
  chooser.setName("Paint");
  chooser.setSize(800, 200);
  // Four cells of 197.5 take 790 of the 800 units. They lie in one row, so there is no step down.
  EXPECT_FLOAT_EQ(chooser.getCellWidth(), 197.5f);
  EXPECT_FLOAT_EQ(chooser.getCellHeight(), 190.0f);
  EXPECT_FLOAT_EQ(chooser.getCellStepY(), 0.0f);
  click(chooser, 45, 10);  // GUI 450: cell 2
  EXPECT_EQ(chooser.snappedValue(), 2.0f);
  const std::vector<Event> sent = queuedEvents();
  // A chooser reports the major change alone, without the minor change or DownUI.
  EXPECT_EQ(typeNames(sent), (Names{"MajorChange", "VCMajorChangeUI"}));
  EXPECT_EQ(sent[0].f, 2.0f);
  // 500 is still in cell 2, and choosing the current value again is not a change.
  click(chooser, 50, 10);
  EXPECT_TRUE(queuedEvents().empty()) << "2 again";
  // These calls take GUI units and not pixels, so a press can be placed at 395. Each press is
  // followed by its release before the next one.
  chooser.mouseDown(true, 395.0f, 100.0f);  // between cells 1 and 2
  chooser.mouseUp(true);
  chooser.mouseDown(true, 100.0f, 195.0f);  // below the cells
  chooser.mouseUp(true);
  EXPECT_EQ(chooser.snappedValue(), 2.0f);
  EXPECT_TRUE(queuedEvents().empty());
  // A chooser taller than it is wide stacks its cells, so the step across is 0.
  vcColor column(4);
  column.setSize(200, 800);
  EXPECT_FLOAT_EQ(column.getCellHeight(), 197.5f);
  EXPECT_FLOAT_EQ(column.getCellStepX(), 0.0f);
}

TEST_F(GuiTest, FineStepsOfZeroAndEmptyBarsStayFinite) {
  vcButton button(true, 0, 2, 1, 0);
  button.setName("Still");
  // A forced click of either kind is taken, but with a fine step of 0 it leaves the value at 1.
  // Since nothing changes, neither these nor the real click below queue an event.
  for (const int kind : {0, 1}) {
    Event force(EvDoForceClick, "", "Still");
    force.i = kind;
    EXPECT_TRUE(button.handleComponentEvent(force));
    EXPECT_EQ(button.snappedValue(), 1.0f);
  }
  click(button);
  EXPECT_EQ(button.snappedValue(), 1.0f);
  EXPECT_TRUE(queuedEvents().empty());
}
