/*
 * Exercises the component tree, which holds named roots, each with a region of modes that can nest
 * further regions, and checks which components are drawn, found and given events. Probe components
 * log their drawing and the events they receive, while the tests read the queue for what the tree
 * announces. The order in which roots were activated decides both the drawing order and who gets
 * input. Since the tree is one shared instance, setup events are drained before a test counts its
 * own. Later tests cover frames that fail, lookups without a root, and a lookup that ends the
 * program.
 */
#include "TreeFixture.h"
#include "FakeDisplay.h"
#include "ShellRecordingGL.h"
#include "app/ShellEngineHost.h"
#include "app/StartupValues.h"
#include "event/SDLMouse.h"
#include "support/AssertHooks.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using qvtest::drawOrder;
using qvtest::OrderedProbe;
using qvtest::TreeTest;

class ThrowingProbe : public OrderedProbe {
public:
  using OrderedProbe::OrderedProbe;
  // The base call comes first, so a drawing that fails is still entered in the drawing order.
  void drawSelf() override {
    OrderedProbe::drawSelf();
    if (fail) throw std::runtime_error("drawing failed");
  }
  bool fail = true;
};

// A root "Shell" whose region has Main, holding "mainBox", with a
// sub-region of Vehicle (holding "vehicleBox", and below it Parts with
// "partsBox") and Login (holding "loginBox"), Vehicle/Parts current.
struct ModeTree : TreeTest {
  void SetUp() override {
    TreeTest::SetUp();
    tree->createRoot("Shell", true);
    RegionMode& main = modeOf("Shell", "Main");
    place(main, new OrderedProbe("mainBox"), 0, 0, 10, 10);
    // No mode is selected explicitly in this setup. The mode made last in a region is the current
    // one, so Login has to be made before Vehicle for Vehicle/Parts to end up current.
    RCPtr<ScreenRegion> sub = main.getOrCreateSubRegion();
    place(*sub->getOrCreateMode("Login"), new OrderedProbe("loginBox"), 0, 0, 10, 10);
    RCPtr<RegionMode> vehicle = sub->getOrCreateMode("Vehicle");
    place(*vehicle, new OrderedProbe("vehicleBox"), 0, 0, 10, 10);
    place(*vehicle->getOrCreateSubRegion()->getOrCreateMode("Parts"), new OrderedProbe("partsBox"), 0, 0, 10, 10);
    // Throws away the events caused by building the tree, so that tests see only those of their
    // own calls.
    queuedOnly();
  }
  std::string path() { return tree->topActiveRegion()->currentModePath(); }
  // (type, target) of each queued event.
  std::vector<std::string> announced() {
    std::vector<std::string> seen;
    // An event without a target leaves the blank at the end, as in "HelpSelection ".
    for (const Event& event : queuedOnly()) seen.push_back(std::string(eventTypeName(event.type)) + " " + event.target);
    return seen;
  }
};

}  // namespace

TEST_F(TreeTest, ANewRootIsActiveOnTopAndAnnouncedOnce) {
  ASSERT_TRUE(tree->createRoot("main", false));
  // Root names are compared without regard to case, so "Main" is a duplicate. It is refused and
  // must not queue a second announcement.
  EXPECT_FALSE(tree->createRoot("Main", true));
  EXPECT_TRUE(tree->hasRoot("MAIN"));
  EXPECT_EQ(tree->currentRootRegion().get(), tree->regionWithName("main"));
  EXPECT_EQ(tree->topActiveRegion().get(), tree->regionWithName("main"));
  std::vector<Event> events = queuedOnly();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, EvGotRootActiveState);
  EXPECT_EQ(events[0].s, "main");

  // The result tells whether anything changed: it is false for a state the root already has and
  // for a root that does not exist.
  EXPECT_FALSE(tree->setRootActiveState("main", true)) << "already active";
  EXPECT_FALSE(tree->setRootActiveState("other", true));
  EXPECT_FALSE(tree->setRootActiveState("other", false));
  EXPECT_TRUE(queuedOnly().empty());
  EXPECT_TRUE(tree->setRootActiveState("MAIN", false));
  EXPECT_FALSE(tree->setRootActiveState("main", false));
  // Starts as true so that the false read below must have been written by the call.
  bool active = true;
  EXPECT_TRUE(tree->getRootActiveState("main", active));
  EXPECT_FALSE(active);
  EXPECT_FALSE(tree->getRootActiveState("other", active));
}

TEST_F(TreeTest, TheRootActivatedLastIsDrawnLastAndTakesInput) {
  tree->createRoot("A", false);
  OrderedProbe* a = place(modeOf("A", "M"), new OrderedProbe("a"), 0, 0, 10, 10);
  tree->createRoot("B", false);
  OrderedProbe* b = place(modeOf("B", "M"), new OrderedProbe("b"), 0, 0, 10, 10);
  tree->setAlpha(1.0f);
  tree->draw();
  EXPECT_EQ(drawOrder(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(gl.count("glPushMatrix"), gl.count("glPopMatrix"));

  Event key(EvKeyPress);
  // A key names no target, so it goes to the top root alone and A's component hears nothing.
  tree->handleEvent(key);
  EXPECT_TRUE(a->seen.empty());
  ASSERT_EQ(b->seen.size(), 1u);

  // Addressed to a component of a root that is active but not on top.
  Event toA(EvDoSetText, "", "a");
  EXPECT_FALSE(tree->handleEvent(toA));
  EXPECT_TRUE(a->seen.empty());
  // Looking up by name is not limited to the top root, even though delivering an event is.
  EXPECT_EQ(tree->componentWithName("A"), a);

  // A is already active, so this changes nothing and does not bring it to the top. Only after B is
  // switched off does A become the top root and the same event arrive.
  EXPECT_FALSE(tree->setRootActiveState("A", true));
  tree->setRootActiveState("B", false);
  EXPECT_EQ(tree->topActiveRegion().get(), tree->regionWithName("A"));
  tree->handleEvent(toA);
  EXPECT_EQ(a->seen.size(), 1u);
}

TEST_F(TreeTest, AComponentARootCoveredStillHearsThePointerLeaveIt) {
  tree->createRoot("A", false);
  OrderedProbe* a = place(modeOf("A", "M"), new OrderedProbe("a"), 0, 0, 10, 10);
  tree->createRoot("B", false);
  place(modeOf("B", "M"), new OrderedProbe("b"), 0, 0, 10, 10);
  Event flyoff(EvMouseMoveFlyoff, "", "a");
  // Without this exception a component covered by a new root would never learn that the pointer
  // had gone and would go on looking hovered.
  tree->handleEvent(flyoff);
  ASSERT_EQ(a->seen.size(), 1u);
  EXPECT_EQ(a->seen[0].type, EvMouseMoveFlyoff);
  // Other events for it still wait until its root is on top.
  Event flyover(EvMouseMoveFlyover, "", "a");
  tree->handleEvent(flyover);
  EXPECT_EQ(a->seen.size(), 1u);
}

TEST_F(TreeTest, WithNoActiveRootNothingIsDrawnOrDeliveredButRootsCanBeSwitched) {
  tree->createRoot("A", true);
  OrderedProbe* a = place(modeOf("A", "M"), new OrderedProbe("a"), 0, 0, 10, 10);
  // The probe would accept any event offered to it, so the false result and the empty list below
  // show that it was never asked.
  a->takes = true;
  tree->setRootActiveState("A", false);
  queuedOnly();
  // Sets the opposite of what is expected, so that the relative mode seen after drawing must come
  // from draw() itself.
  SDLMouse::getInstance()->clearRelativeMode();
  gl.clear();
  tree->draw();
  EXPECT_TRUE(SDLMouse::getInstance()->isRelativeMode());
  EXPECT_TRUE(gl.calls().empty());

  Event show(EvSetRootActiveState, "", "", 0, 0, 0, 1, 0.0f, "a");
  // The root is switched on although the result is false: that value does not tell whether the
  // switch was made.
  EXPECT_FALSE(tree->handleEvent(show));
  EXPECT_TRUE(a->seen.empty());
  bool active = false;
  ASSERT_TRUE(tree->getRootActiveState("A", active));
  EXPECT_TRUE(active);
  tree->draw();
  EXPECT_FALSE(SDLMouse::getInstance()->isRelativeMode()) << "a mouse root takes the pointer";
}

TEST_F(TreeTest, AnEmptyNameFindsNothing) {
  tree->createRoot("A", false);
  place(modeOf("A", "M"), new OrderedProbe(""), 0, 0, 10, 10);
  // A component with an empty name does exist here, yet an empty search text must not find it.
  EXPECT_EQ(tree->componentWithName(""), nullptr);
  EXPECT_EQ(tree->findComponent("nothing"), nullptr);
}

TEST_F(ModeTree, ActivatingTheCurrentModeOnlyAsksForItsHelp) {
  tree->enableModeNotifications();
  ASSERT_TRUE(tree->setActiveMode("Parts"));
  const std::vector<Event> events = queuedOnly();
  // Parts is already current, so nothing is hidden or shown. The single help event carries the
  // mode's name both as its sender and as its text.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, EvHelpSelection);
  EXPECT_EQ(events[0].sender, "Parts");
  EXPECT_EQ(events[0].s, "Parts");
  EXPECT_FALSE(tree->setActiveMode("Wheels"));
  EXPECT_TRUE(queuedOnly().empty());
}

TEST_F(ModeTree, ABranchSwitchHidesTheOldBranchAndShowsTheNewOne) {
  tree->enableModeNotifications();
  ASSERT_TRUE(tree->setActiveMode("login"));
  EXPECT_EQ(path(), "Main/Login/");
  // The old branch is hidden from the outside in, Vehicle before Parts, and then the new one is
  // shown. mainBox gets no event because Main belongs to both branches.
  EXPECT_EQ(announced(), (std::vector<std::string>{"HelpSelection ", "DoSetHidden vehicleBox", "DoSetHidden partsBox",
                                                   "DoSetVisible loginBox"}));
  ASSERT_TRUE(tree->setActiveMode("Parts"));
  EXPECT_EQ(announced(), (std::vector<std::string>{"HelpSelection ", "DoSetHidden loginBox", "DoSetVisible vehicleBox",
                                                   "DoSetVisible partsBox"}));
}

TEST_F(ModeTree, ModesOfTheTopRegionCannotBeDeactivated) {
  qvtest::LogCapture log("e");
  // Main sits in the root's own region, which may not be left without a mode, so the call is
  // refused with an error in the log.
  EXPECT_FALSE(tree->setInactiveMode("main"));
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "ComponentTree::setInactiveMode(main): Mode must be at least two levels down in hierarchy."}));
  EXPECT_FALSE(tree->setInactiveMode("Wheels"));
  ASSERT_TRUE(tree->setInactiveMode("Parts"));
  // Only the innermost region loses its mode; Vehicle stays current above it.
  EXPECT_EQ(path(), "Main/Vehicle/");
  EXPECT_EQ(announced(), (std::vector<std::string>{"DoSetHidden partsBox"})) << "even with notifications off";
}

TEST_F(ModeTree, ModeActivityComparesExactlyAndARefreshComesBackQuietly) {
  // This check respects case, while setActiveMode() below accepts "parts". Callers of the two
  // cannot use names in the same loose way.
  EXPECT_FALSE(tree->isModeActive("parts"));
  EXPECT_TRUE(tree->isModeActive("Parts"));
  EXPECT_TRUE(tree->setActiveMode("parts"));
  queuedOnly();

  tree->enableModeNotifications();
  // Refreshing Login while Parts is current goes there and back again. Each of the two switches
  // sends a help event, but no hide or show events appear, and the notification setting is on
  // again afterwards.
  ASSERT_TRUE(tree->refreshMode("Login"));
  EXPECT_EQ(path(), "Main/Vehicle/Parts/");
  EXPECT_EQ(tree->regionWithName("Shell")->getCurrentMode()->getSubRegion()->getCurrentMode()->getName(), "Vehicle");
  EXPECT_EQ(typeNames(queuedOnly()), (std::vector<std::string>{"HelpSelection", "HelpSelection"}));
  EXPECT_TRUE(tree->getModeNotifications());
}

TEST_F(TreeTest, TheFocusedComponentIsDrawnOnceOverEveryRootAndAHiddenOneNever) {
  tree->createRoot("A", false);
  OrderedProbe* focused = place(modeOf("A", "M"), new OrderedProbe("focused", true), 0, 0, 10, 10);
  place(modeOf("A", "M"), new OrderedProbe("other"), 0, 0, 10, 10);
  tree->createRoot("B", false);
  place(modeOf("B", "M"), new OrderedProbe("top"), 0, 0, 10, 10);
  // Activating a root that is already active does not move it, so A is switched off and on again
  // to get it above B.
  tree->setRootActiveState("A", false);
  tree->setRootActiveState("A", true);  // A on top, holding the focus
  tree->setAlpha(1.0f);
  focused->takeFocus();
  ASSERT_EQ(tree->focusedComponent(), focused);
  tree->draw();
  // A is on top, yet its focused component is left out of the pass over the roots and drawn once
  // after it. That is why it follows "other" although it was placed first.
  EXPECT_EQ(drawOrder(), (std::vector<std::string>{"top", "other", "focused"}));
  EXPECT_FALSE(focused->isHidden());

  drawOrder().clear();
  focused->setHidden(true);
  tree->draw();
  EXPECT_EQ(drawOrder(), (std::vector<std::string>{"top", "other"}));
  // The tree hides the focused component for a while as it draws. It must restore the earlier
  // state and not simply show the component, or one hidden by its owner would reappear.
  EXPECT_TRUE(focused->isHidden());
}

TEST_F(TreeTest, AFrameThatFailsLeavesTheTreeReadyForTheNext) {
  tree->createRoot("A", false);
  ThrowingProbe* focused = place(modeOf("A", "M"), new ThrowingProbe("focused", true), 0, 0, 10, 10);
  // Only the other probe may throw, so that the failure comes in the roots' pass while the focused
  // component is hidden for it.
  focused->fail = false;
  focused->takeFocus();
  ThrowingProbe* broken = place(modeOf("A", "M"), new ThrowingProbe("broken"), 0, 0, 10, 10);
  tree->setAlpha(1.0f);
  gl.clear();
  EXPECT_THROW(tree->draw(), std::runtime_error);
  EXPECT_FALSE(focused->isHidden()) << "hidden for the roots' pass only";
  EXPECT_EQ(gl.count("glPushMatrix"), gl.count("glPopMatrix")) << "every GUI pass was closed";
  broken->fail = false;
  // The failed frame had already entered "broken" in the order, which would otherwise be counted
  // again.
  drawOrder().clear();
  tree->draw();
  EXPECT_EQ(drawOrder(), (std::vector<std::string>{"broken", "focused"}));
}

TEST_F(TreeTest, EveryLookupWithoutARootOrAnActiveRootStopsSafely) {
  // Records the assertions so that the test can go on after them and match each one by the text of
  // its condition.
  qvtest::AssertRecorder asserts;
  EXPECT_EQ(tree->currentRootRegion(), nullptr);
  EXPECT_TRUE(asserts.fired("currentRoot != rootList.end()"));
  EXPECT_EQ(tree->componentWithName("x"), nullptr);
  EXPECT_TRUE(asserts.fired("rootList.size() > 0"));
  // The end of the body makes a root and switches it off, so the first pass runs without a root
  // and the second with one that is inactive. In the second pass these two calls change nothing.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "no root" : "no active root");
    EXPECT_EQ(tree->topActiveRegion(), nullptr);
    EXPECT_EQ(tree->focusedComponent(), nullptr);
    EXPECT_EQ(tree->focusedComponentConst(), nullptr);
    EXPECT_EQ(tree->componentNameAt(1, 1), "");
    EXPECT_EQ(componentNameAtGuiPoint(1, 1), "");
    EXPECT_FALSE(tree->setActiveMode("M"));
    EXPECT_FALSE(tree->setInactiveMode("M"));
    EXPECT_FALSE(tree->refreshMode("M"));
    EXPECT_FALSE(tree->isModeActive("M"));
    tree->createRoot("A", false);
    tree->setRootActiveState("A", false);
  }
  EXPECT_TRUE(asserts.fired("activeRegions.size() > 0"));
  tree->setRootActiveState("A", true);
  // The root is active now but its region has no modes, so there is no place to return to after a
  // refresh.
  EXPECT_FALSE(tree->refreshMode("M")) << "the region has no current mode";
  EXPECT_TRUE(asserts.fired("tokenIndex >= 0"));
}

TEST(ComponentTreeChecks, AGLErrorWhileARootDrawsIsReportedWithItsPlace) {
  registerDebugFlags();
  ShellEngineHost::install();
  FakeDisplay display;
  display.setSize(800, 600, 16);
  ShellRecordingGL gl;
  // Discards a tree left by an earlier test, so that the new one is made with this test's display
  // and GL in place.
  ComponentTree::resetInstance();
  struct ErrorProbe : qvtest::ProbeComponent {
    // The error is only queued while the component draws. The tree finds it when it checks for GL
    // errors after that.
    void drawSelf() override { RecordingGL::current().queueError(GL_INVALID_ENUM); }
  };
  ComponentTree* tree = ComponentTree::getInstance();
  tree->createRoot("A", false);
  ErrorProbe* probe = new ErrorProbe;
  probe->setAlpha(1.0f);
  tree->regionWithName("A")->getOrCreateMode("M")->addComponent(RCPtr<ConsoleComponent>(probe));
  tree->setAlpha(1.0f);
  qvtest::LogCapture log("e");
  tree->draw();
  ASSERT_GE(log.lines().size(), 2u);
  // The expected text contains the number 212, so the test has to be adapted when the place that
  // the tree reports changes.
  EXPECT_EQ(log.lines()[0], "ComponentTree line 212 called printGLErrors().  See error below.");
  // The display and the GL recorder are local to this test, so the shared tree is dropped while
  // they still exist.
  ComponentTree::resetInstance();
  EventDispatcher::reset();
}

TEST_F(TreeTest, AMissingCrucialComponentEndsTheProgram) {
  tree->createRoot("A", false);
  place(modeOf("A", "M"), new OrderedProbe("x"), 0, 0, 10, 10);
  EXPECT_NE(tree->crucialComponentPtrWithName<OrderedProbe>("X"), nullptr);
  // "x" exists but is no ScreenRegion, and "missing" does not exist at all. Both must end with the
  // same message.
  for (const char* name : {"x", "missing"}) {
    // The call ends its process, so it runs in a child. Should it come back, the child would
    // return 0 and the check for status 255 would fail.
    qvtest::ChildResult child = qvtest::runInChild([&] {
      tree->crucialComponentPtrWithName<ScreenRegion>(name);
      return 0;
    });
    EXPECT_TRUE(child.exited);
    EXPECT_EQ(child.status, 255);
    EXPECT_NE(child.err.find(std::string("ComponentTree::crucialComponentPtrWithName(): Couldn't find component of "
                                         "correct type with name: [") +
                             name + "]."),
              std::string::npos)
        << child.err;
  }
}
