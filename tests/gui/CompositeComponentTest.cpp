/*
 * Puts a composite component through naming, event routing, layout, hit testing and drawing.
 * Dropdown wraps three probe components in TopHalf parts, hands them to the composite and keeps
 * the raw probe pointers, so a test can act on the composite and then read from the probes what
 * reached them. TopHalf takes its size from the owner, which makes layout depend on the
 * composite's size being set. GL calls are read from the recorder in the GuiTest fixture.
 */
#include "GuiFixture.h"
#include "gui/CompositeComponent.h"
#include "gui/EmbeddedComponent.h"
#include "support/AssertHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qvtest::GuiTest;
using qvtest::ProbeComponent;

// A part placed in the top half of the composite, at a fixed offset.
class TopHalf : public EmbeddedComponent {
public:
  using EmbeddedComponent::EmbeddedComponent;
  void place(CompositeComponent& owner) override {
    getComponent()->setPosition(
        math::Position(math::Point(10.0f, 0.0f, 20.0f), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
    // The part starts at x = 10, so taking 20 off the width leaves 10 free on either side. An
    // owner of 200 by 100 gives a part of 180 by 50.
    getComponent()->setSize(owner.getWidth() - 20.0f, owner.getHeight() / 2.0f);
  }
};

class Dropdown : public CompositeComponent {
public:
  Dropdown() {
    setName("scenarios");
    for (const char* part : {"button", "editfield", "listbox"}) {
      parts.push_back(new ProbeComponent());
      addComponent(part, new TopHalf(parts.back()));
    }
  }
  bool handleComponentEvent(const Event& event) override { return CompositeComponent::handleComponentEvent(event); }
  ProbeComponent& part(int i) { return *parts[static_cast<size_t>(i)]; }

  // Indexed in the order of adding: 0 is the button, 1 the edit field, 2 the list box. Nothing
  // here deletes these pointers.
  std::vector<ProbeComponent*> parts;
};

// The GUI's y goes into the point's z; the point's own y stays 0.
math::Position at(float x, float y) {
  return math::Position(math::Point(x, 0.0f, y), math::Vector(1, 0, 0), math::Vector(0, 0, 1));
}

}  // namespace

TEST_F(GuiTest, PartsAreNamedBelowTheCompositeAndFollowItsNewName) {
  Dropdown picker;
  EXPECT_EQ(picker.part(2).getName(), "scenarios.listbox");
  EXPECT_EQ(picker.part(0).getEventTarget(), "scenarios");
  EXPECT_TRUE(picker.isComposite());
  picker.setName("picker");
  const std::vector<std::string> names = {"picker.button", "picker.editfield", "picker.listbox"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(picker.part(i).getName(), names[static_cast<size_t>(i)]);
    EXPECT_EQ(picker.part(i).getEventTarget(), "picker");
  }
  EXPECT_NE(picker.findPartByName("EDITFIELD"), nullptr);
  EXPECT_EQ(picker.findPartByName("editfield")->getComponent(), &picker.part(1));
  EXPECT_EQ(picker.findPart(RCPtr<ConsoleComponent>(&picker.part(2)))->getComponent(), &picker.part(2));
  EXPECT_EQ(picker.findPartByName("missing"), nullptr);
  picker.removeComponent("missing");
  picker.removeComponent("editfield");
  EXPECT_EQ(picker.findPartByName("editfield"), nullptr);
  EXPECT_NE(picker.findPartByName("listbox"), nullptr);
  // Index 1 still points at the part removed above; dropping it keeps part(1) from reaching a
  // component the composite has let go.
  picker.parts.erase(picker.parts.begin() + 1);
}

TEST_F(GuiTest, APartWhoseNameLostItsPrefixIsReportedAtRenaming) {
  Dropdown picker;
  // Without "scenarios." in front there is no prefix to swap. The mismatch is asserted, and the
  // renaming still goes on to part 1.
  picker.part(0).setName("loose");
  qvtest::AssertRecorder asserts;
  picker.setName("picker");
  EXPECT_TRUE(asserts.firedIn("CompositeComponent", "oldname.at(oldlen) == '.'"));
  EXPECT_EQ(picker.part(1).getName(), "picker.editfield");
}

TEST_F(GuiTest, APartsNameFindsTheCompositeButAPartsOwnNameDoesNot) {
  Dropdown picker;
  // A dotted part name answers with the composite itself, not with the part, and letter case does
  // not matter.
  EXPECT_EQ(picker.componentWithName("SCENARIOS.LISTBOX"), &picker);
  EXPECT_EQ(picker.componentWithName("scenarios"), &picker);
  EXPECT_EQ(picker.componentWithName("listbox"), nullptr);
}

TEST_F(GuiTest, ATargetedEventReachesItsPartInTheCompositesFrame) {
  Dropdown picker;
  // GUI (800, 600) on an 800 by 600 window is the pixel (80, 60).
  picker.setPosition(at(800.0f, 600.0f));
  // Pixel (100, 100) less the composite's (80, 60) gives the (20, 40) that the list box sees.
  Event press(EvMouseDownLeft, "", "scenarios.listbox", 100, 100);
  EXPECT_TRUE(picker.handleComponentEvent(press)) << "true even though the list box refused it";
  ASSERT_EQ(picker.part(2).seen.size(), 1u);
  EXPECT_EQ(picker.part(2).seen[0].x, 20);
  EXPECT_EQ(picker.part(2).seen[0].y, 40);
  EXPECT_TRUE(picker.part(0).seen.empty());

  // An event aimed at the composite itself, or at a part that does not exist, is refused and
  // offered to none of the parts.
  Event own(EvActivateUI, "", "Scenarios");
  EXPECT_FALSE(picker.handleComponentEvent(own));
  Event nobody(EvActivateUI, "", "scenarios.nothing");
  EXPECT_FALSE(picker.handleComponentEvent(nobody));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(picker.part(i).seen.size(), i == 2 ? 1u : 0u);
}

TEST_F(GuiTest, AnUntargetedEventIsOfferedToThePartsInOrderUntilOneTakesIt) {
  Dropdown picker;
  picker.part(1).takes = true;
  Event key(EvKeyPress);
  EXPECT_TRUE(picker.handleComponentEvent(key));
  EXPECT_EQ(picker.part(0).seen.size(), 1u);
  EXPECT_EQ(picker.part(1).seen.size(), 1u);
  EXPECT_TRUE(picker.part(2).seen.empty());
  picker.part(1).takes = false;
  EXPECT_FALSE(picker.handleComponentEvent(key));
  EXPECT_EQ(picker.part(2).seen.size(), 1u);
}

TEST_F(GuiTest, OpacityReachesEveryPartAndLayoutWaitsForTheNextSize) {
  Dropdown picker;
  picker.setAlpha(0.5f);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(picker.part(i).getAlpha(), 0.5f);
  ProbeComponent* extra = new ProbeComponent();
  picker.addComponent("extra", new TopHalf(extra));
  EXPECT_EQ(extra->getWidth(), ConsoleComponent::kDefaultSize) << "adding does not place the part";
  EXPECT_EQ(extra->getPosition().point().x, 0.0f);
  // Setting the size is what runs place() on the parts.
  picker.setSize(200.0f, 100.0f);
  EXPECT_EQ(extra->getWidth(), 180.0f);
  EXPECT_EQ(extra->getHeight(), 50.0f);
  EXPECT_EQ(extra->getPosition().point().z, 20.0f);
}

TEST_F(GuiTest, PartsAreHitBeforeTheCompositeAndDrawnInOrder) {
  Dropdown picker;
  picker.setPosition(at(1000.0f, 1000.0f));
  picker.setSize(200.0f, 100.0f);
  // Parts lie at (10, 20) to (190, 70) in the composite's frame; the first
  // added wins where they overlap.
  EXPECT_EQ(picker.componentAt(1050.0f, 1030.0f), "scenarios.button");
  picker.part(0).setHidden(true);
  EXPECT_EQ(picker.componentAt(1050.0f, 1030.0f), "scenarios.editfield");
  // Locally this is (5, 90): left of and below the parts, yet inside the 200 by 100 box.
  EXPECT_EQ(picker.componentAt(1005.0f, 1090.0f), "scenarios") << "the composite's own box";
  EXPECT_EQ(picker.componentAt(900.0f, 900.0f), "");
  picker.part(0).setHidden(false);
  // A component draws nothing at the opacity it starts with, so drawing needs this.
  picker.setAlpha(1.0f);
  picker.draw();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(picker.part(i).drawn, 1);
  EXPECT_EQ(gl.count("glPushMatrix"), 4) << "the composite's frame and one per part";
}
