// Inspector rows on real controls: which control each controller letter
// shows, values in and out as text, and rows with a part missing.
#include "GuiFixture.h"
#include "ScreenFixture.h"

#include "screens/component/PropertySlot.h"
#include "gui/ComponentTree.h"
#include "gui/ScreenRegion.h"
#include "support/AssertHooks.h"

#include <gtest/gtest.h>

namespace {

// Row 1 is built from real controls and gathered into a PropertySlot by name. Tests drive the slot
// and then look at the controls themselves, so both the slot's answers and what is visible are
// checked.
struct PropertySlotTest : qvtest::GuiTest {
  void SetUp() override {
    GuiTest::SetUp();
    ComponentTree::resetInstance();
    tree = ComponentTree::getInstance();
    tree->createRoot("Console", true);
    mode = tree->regionWithName("Console")->getOrCreateMode("WiringMode").get();
    qvtest::addInspectorRow(*mode, 1);
    // Must follow addInspectorRow, because attach finds the controls by name. The slot holds plain
    // pointers, which are good only until the tree is reset.
    slot = attach(1);
  }
  void TearDown() override {
    ComponentTree::resetInstance();
    GuiTest::TearDown();
  }
  PropertySlot attach(int i) const {
    const std::string row = "InspectorPropertySlot" + std::to_string(i);
    // A control that is absent or of another type leaves its field null, as dynamic_cast gives
    // null in both cases. The test of a row without its slider depends on this.
    PropertySlot attached;
    attached.nameField = dynamic_cast<EditField*>(tree->findComponent(row + "NameField"));
    attached.angle = dynamic_cast<vcAngle*>(tree->findComponent(row + "VCAngle"));
    attached.range = dynamic_cast<vcRange*>(tree->findComponent(row + "VCRange"));
    attached.slider = dynamic_cast<vcSlider*>(tree->findComponent(row + "VCSlider"));
    attached.editField = dynamic_cast<EditField*>(tree->findComponent(row + "EditField"));
    attached.button = dynamic_cast<vcButton*>(tree->findComponent(row + "VCButton"));
    attached.colorpicker = dynamic_cast<vcColor*>(tree->findComponent(row + "VCColor"));
    attached.ornament = dynamic_cast<Ornamentation*>(tree->findComponent(row + "Ornament"));
    return attached;
  }
  // The parts shown, in the order angle, range, slider, edit field,
  // button, colour.
  static std::string shown(const PropertySlot& row) {
    // The characters are the controller letters themselves, so the result can be compared with the
    // letter that was set. Two visible controls would give two characters, which exposes one that
    // was not hidden. A null part counts as not shown; name field and ornament are not covered and
    // are checked separately.
    std::string parts;
    const std::pair<const ConsoleComponent*, char> controls[] = {{row.angle, 'a'},  {row.range, 'g'},
                                                                 {row.slider, 's'}, {row.editField, 't'},
                                                                 {row.button, 'c'}, {row.colorpicker, 'o'}};
    for (const auto& control : controls) {
      if (control.first != nullptr && !control.first->isHidden()) parts += control.second;
    }
    return parts;
  }

  ComponentTree* tree = nullptr;
  RegionMode* mode = nullptr;
  PropertySlot slot;
};

TEST_F(PropertySlotTest, EachLetterShowsItsOwnControlAndNoneForNAndR) {
  const struct {
    char letter;
    const char* shows;
  } cases[] = {{'a', "a"}, {'s', "s"}, {'g', "g"}, {'t', "t"}, {'c', "c"}, {'o', "o"}, {'n', ""}, {'r', ""}};
  // One slot runs through all letters, so each step also checks that the control of the letter
  // before it was hidden again.
  for (const auto& each : cases) {
    slot.setController(each.letter);
    EXPECT_EQ(shown(slot), each.shows) << each.letter;
    EXPECT_FALSE(slot.nameField->isHidden());
  }
  slot.setController('r');
  // The name field gets a text to show that it is not taken for the row's value.
  slot.nameField->setText("status");
  EXPECT_EQ(slot.getValueString(), "") << "a read-only row has no value";
  EXPECT_EQ(slot.getValueControl(), nullptr);
}

TEST_F(PropertySlotTest, ATextRowTakesItsValueAsTextAndIgnoresTheRange) {
  slot.setController('t');
  // The slider was built with a minimum of 0. Had it taken this range, its minimum would now be 5.
  slot.setRangeAndValue("5", "9", "1", "2", "hello there");
  EXPECT_EQ(slot.editField->getText(), "hello there");
  EXPECT_EQ(slot.slider->getMin(), 0.0f) << "no control took the range";
  EXPECT_EQ(slot.getValueString(), "hello there");
  // The value is read from the control at the time of the call, so an edit made there shows
  // without another setRangeAndValue.
  slot.editField->setText("edited");
  EXPECT_EQ(slot.getValueString(), "edited");
}

TEST_F(PropertySlotTest, ALetterOnAHiddenRowWaitsUntilTheRowIsShown) {
  slot.setController('s');
  slot.setController('a');
  EXPECT_EQ(shown(slot), "a") << "s to a hides the slider and shows the dial";
  slot.setHidden(true);
  EXPECT_EQ(shown(slot), "");
  EXPECT_TRUE(slot.nameField->isHidden());
  EXPECT_TRUE(slot.ornament->isHidden());
  // The row was last shown with the dial. Showing it again must bring up the range control, the
  // letter set while it was hidden.
  slot.setController('g');
  EXPECT_EQ(shown(slot), "") << "a hidden row only records the letter";
  slot.setHidden(false);
  EXPECT_EQ(shown(slot), "g");
  EXPECT_FALSE(slot.nameField->isHidden());
  EXPECT_FALSE(slot.ornament->isHidden());
}

// With a step of 0.5, 3.3 is 6.6 steps and snaps to 7, which is 3.5; 3.25 is exactly 6.5 steps and
// is expected at 6, which is 3. A million reads back in exponent form, and text that is no number
// counts as 0.
TEST_F(PropertySlotTest, ValuesReadBackSnappedInTheShortestNumberForm) {
  const struct {
    const char* value;
    const char* readBack;
  } cases[] = {{"3.3", "3.5"}, {"3.25", "3"}, {"100", "100"}, {"1000000", "1e+06"}, {"abc", "0"}};
  slot.setController('s');
  for (const auto& each : cases) {
    // The limit is raised for the million alone, so that it lies inside the range. Only values
    // with a decimal point use the half step.
    const char* max = std::string(each.value) == "1000000" ? "2000000" : "1000";
    const char* step = std::string(each.value).find('.') != std::string::npos ? "0.5" : "1";
    slot.setRangeAndValue("0", max, step, "1", each.value);
    EXPECT_EQ(slot.getValueString(), each.readBack) << each.value;
  }
  slot.setRangeAndValue("0", "10", "0.5", "1", "3.3");
  EXPECT_EQ(slot.slider->getMin(), 0.0f);
  EXPECT_EQ(slot.slider->getMax(), 10.0f);
  EXPECT_EQ(slot.slider->getSnapStep(), 0.5f);
  EXPECT_EQ(slot.getValueString(), "3.5");
}

TEST_F(PropertySlotTest, ARowWithoutItsSliderReportsAndShowsNothingForIt) {
  qvtest::AssertRecorder asserts;
  qvtest::addInspectorRow(*mode, 2, {"InspectorPropertySlot2VCSlider"});
  PropertySlot broken = attach(2);
  ASSERT_EQ(broken.slider, nullptr);
  broken.setController('s');
  // The string is the text of the asserted condition, so rewording that condition in the slot's
  // code means changing it here too.
  EXPECT_TRUE(asserts.fired("angle && slider && range && editField"));
  EXPECT_EQ(shown(broken), "");
  EXPECT_EQ(broken.getValueControl(), nullptr);
  broken.setRangeAndValue("0", "10", "1", "1", "4");
  EXPECT_EQ(broken.getValueString(), "");
  // Forgets the first report, so the next check can only be met by setHidden.
  asserts.clear();
  broken.setHidden(true);
  EXPECT_TRUE(asserts.fired("angle && slider && range && editField && button && colorpicker"));
  broken.setHidden(false);
  EXPECT_EQ(shown(broken), "");
}

TEST_F(PropertySlotTest, AnUnknownLetterIsReportedAndChangesNoVisibility) {
  qvtest::AssertRecorder asserts;
  // A known letter comes first, so that a control is visible and a change would show. The unknown
  // letter is still recorded, although the button stays.
  slot.setController('c');
  slot.setController('x');
  EXPECT_TRUE(asserts.fired("false"));
  EXPECT_EQ(slot.getController(), 'x');
  EXPECT_EQ(shown(slot), "c");
}

}  // namespace
