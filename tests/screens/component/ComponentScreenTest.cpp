// The component screen on its own component tree: a physical brick and a
// logic brick of the fake factory, the vehicle preview and match setup.
#include "FakeBricks.h"
#include "GuiFixture.h"
#include "ScreenFixture.h"
#include "ScreenMatch.h"

#include "construction/PhysicalHoloBox.h"
#include "construction/VehiclePreview.h"
#include "screens/component/ComponentScreenManager.h"
#include "gui/Button.h"
#include "gui/ComponentTree.h"
#include "gui/ScreenRegion.h"
#include "match/PointWeightManager.h"

#include <gtest/gtest.h>

namespace {

// A text box's text without its soft line breaks and its closing one.
std::string withoutSoftBreaks(const std::string& text) {
  // Carriage returns go wherever they stand, but only one closing newline is removed: "a\rb\n"
  // becomes "ab", while "a\n\n" keeps one newline. A real line break inside the text therefore
  // still shows in a comparison.
  std::string kept;
  for (char c : text) {
    if (c != '\r') kept += c;
  }
  if (!kept.empty() && kept.back() == '\n') kept.pop_back();
  return kept;
}

// Each test hands an event straight to the screen manager, then reads the controls it should have
// filled and the events it should have queued. The controls are found by name, so the names given
// here must stay those the screen uses.
struct ComponentScreenTest : qvtest::GuiTest {
  void SetUp() override {
    GuiTest::SetUp();
    // A fresh tree keeps components of an earlier test from being found under the same names.
    ComponentTree::resetInstance();
    tree = ComponentTree::getInstance();
    tree->createRoot("Console", true);
    RegionMode& mode = *tree->regionWithName("Console")->getOrCreateMode("ComponentMode");
    qvtest::addNamed(mode, new PhysicalHoloBox, "physHB");
    qvtest::addNamed(mode, new DropdownList(2400, 300, 300, 300, 20, 8), "physHBPickRow");
    name = qvtest::addNamed(mode, new EditField(2400, 300, 20, "", false), "PhysCompName");
    description = qvtest::addNamed(mode, new TextBoxUI(2800, 1100, 40, 8, "", false, true), "PhysCompDescription");
    points = qvtest::addNamed(mode, new Label("", 5, Color(0, 255, 0)), "CSSNameDescPointsAndWeightLabel");
    const Color green(0, 255, 0);
    qvtest::addNamed(mode, new Button("Remove", 5, green, green, green), "DeleteComponent");
    qvtest::addNamed(mode, new VehiclePreview(1.0f), "VehiclePreview");
    qvtest::addNamed(mode, new qvtest::FakeBrick("Components/Physical/Radar.vmf", true, HoloBrick::Kind::Physical),
                     "Brick: Components/Physical/Radar.vmf");
    qvtest::addNamed(mode, new qvtest::FakeBrick("Components/Logical/And.vmf", true, HoloBrick::Kind::Logical),
                     "Brick: Components/Logical/And.vmf");
    // Fetched last, when the controls it works on are already in the tree.
    screen = ComponentScreenManager::getInstance();
  }
  void TearDown() override {
    // The screen goes before the tree, so it does not outlive the controls it writes to.
    ComponentScreenManager::destroyInstance();
    ComponentTree::resetInstance();
    GuiTest::TearDown();
  }
  // The queued events the screen announces, in order.
  static std::vector<Event> announced() {
    // Other event types may be in the queue as well. Leaving them out lets a test demand an exact
    // count of announcements.
    std::vector<Event> kept;
    for (const Event& event : queuedEvents()) {
      if (event.type == EvHoloboxPhysicalComponentSelectedUI || event.type == EvVehiclePhysicalComponentSelectedUI) {
        kept.push_back(event);
      }
    }
    return kept;
  }
  // The text carries the name up to the first newline and the description after it. The sender
  // names the component that was chosen.
  static Event selected(const std::string& sender, const std::string& text, int points, float weight) {
    Event event(EvComponentSelected, sender);
    event.s = text;
    event.i = points;
    event.f = weight;
    return event;
  }

  // What the points label shows for the points and weight.
  static std::string pointsText(int pointCost, int weight) {
    // The label is filled by the same function whose result is expected on the screen, so the
    // tests check the numbers and not the wording.
    Label label("", 5, Color(0, 255, 0));
    setPointWeightLabel(label, pointCost, weight);
    return label.getText();
  }

  // As a member it is built before SetUp and destroyed after TearDown, so match setup is in place
  // for as long as the screen exists.
  qvtest::ScreenMatch match;
  ComponentTree* tree = nullptr;
  // These pointers refer to controls held by the tree and are valid only until TearDown resets it.
  Label* points = nullptr;
  EditField* name = nullptr;
  TextBoxUI* description = nullptr;
  ComponentScreenManager* screen = nullptr;
};

TEST_F(ComponentScreenTest, APhysicalBrickShowsItsPartsAndQueuesItsName) {
  // The newline parts name from description, and the bar in the description becomes a line break.
  // The weight 1500.7 is expected as 1500: the fraction is cut, as rounding would give 1501.
  Event event = selected("Brick: Components/Physical/Radar.vmf", "Radar\nSees far|and wide", 40, 1500.7f);
  EXPECT_FALSE(screen->handleEvent(event));
  EXPECT_EQ(name->getText(), "Radar");
  EXPECT_EQ(withoutSoftBreaks(description->getText()), "Sees far\nand wide");
  EXPECT_EQ(points->getText(), pointsText(40, 1500));
  const std::vector<Event> queued = announced();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].type, EvHoloboxPhysicalComponentSelectedUI);
  // The queued event carries the name alone, without the description.
  EXPECT_EQ(queued[0].s, "Radar");
}

TEST_F(ComponentScreenTest, ThePreviewsChoiceQueuesTheVehiclesEventAndAMissingDescriptionIsSaid) {
  // Without a newline there is no description part, so the placeholder text is expected. The
  // sender is the preview and not a brick, which selects the other event type.
  Event event = selected("VehiclePreview", "Radar", 40, 1500.0f);
  screen->handleEvent(event);
  EXPECT_EQ(name->getText(), "Radar");
  EXPECT_EQ(withoutSoftBreaks(description->getText()), "<no description provided>");
  const std::vector<Event> queued = announced();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].type, EvVehiclePhysicalComponentSelectedUI);
}

TEST_F(ComponentScreenTest, OtherSendersChangeNothing) {
  // A logic brick that is in the tree, a name with no component behind it, and no name at all.
  for (const char* sender : {"Brick: Components/Logical/And.vmf", "NoSuchComponent", ""}) {
    Event event = selected(sender, "And\nBoth", 5, 0.0f);
    screen->handleEvent(event);
    EXPECT_EQ(name->getText(), "") << sender;
  }
  EXPECT_EQ(points->getText(), "");
  EXPECT_TRUE(announced().empty());
}

TEST_F(ComponentScreenTest, ANewLoginEmptiesTheFieldsAndShowsNoPointsOrWeight) {
  // The fields are filled first, so that emptying them can be seen.
  Event event = selected("Brick: Components/Physical/Radar.vmf", "Radar\nSees", 40, 1500.0f);
  screen->handleEvent(event);
  Event login(EvLoginUserChanged);
  screen->handleEvent(login);
  EXPECT_EQ(name->getText(), "");
  EXPECT_EQ(withoutSoftBreaks(description->getText()), "");
  // The label is not blanked: it shows the text for zero points and zero weight.
  EXPECT_EQ(points->getText(), pointsText(0, 0));
}

}  // namespace
