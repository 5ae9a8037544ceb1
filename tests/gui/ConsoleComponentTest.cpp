/*
 * Checks the base component: when it draws, where it is hit, how names compare, and how events
 * pass through its bindings and its own handling. A probe component records the events and
 * drawings it gets, while bindings post marker events whose text says which one ran. Tests feed an
 * event in, then take the queue with queuedEvents(), which also empties it, so a later check sees
 * just what came after. Focus is followed through the announcements that components queue.
 */
#include "GuiFixture.h"
#include "event/EventTypes.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qvtest::GuiTest;
using qvtest::ProbeComponent;

// A prepared event that says which binding posted it.
Event marker(const std::string& text) { return Event(EvDoSetText, "", "", 0, 0, 0, 0, 0.0f, text); }

// Keeps queue order and drops other event types, such as focus announcements, so a test can
// compare the bindings alone.
std::vector<std::string> markers(const std::vector<Event>& events) {
  std::vector<std::string> texts;
  for (const Event& event : events) {
    if (event.type == EvDoSetText) texts.push_back(event.s);
  }
  return texts;
}

// A box drawn by a functor, to see the drawing bracket.
struct CountingFunctor : ConsoleComponent::DrawFunctor {
  using DrawFunctor::DrawFunctor;
  void operator()() override { ++calls; }
  // The copy counts on its own, so a count of 1 in the test's functor shows that the very object
  // passed in was run.
  DrawFunctor* clone() const override { return new CountingFunctor(*this); }
  int calls = 0;
};

}  // namespace

TEST_F(GuiTest, ComponentsDrawOnlyFromAVisibleOpacityAndNeverWhileHidden) {
  struct Case {
    float alpha;
    bool hidden;
    int drawn;
  };
  // The limit is 0.001 and counts as visible; 0.0005 does not. A hidden component stays undrawn
  // even at full opacity.
  for (const Case& c : {Case{0.0f, false, 0}, Case{0.0005f, false, 0}, Case{0.001f, false, 1}, Case{1.0f, true, 0}}) {
    ProbeComponent box("box");
    // The zero case keeps the opacity a new component starts with, which draws nothing.
    if (c.alpha != 0.0f) box.setAlpha(c.alpha);
    box.setHidden(c.hidden);
    gl.clear();
    box.draw();
    EXPECT_EQ(box.drawn, c.drawn) << c.alpha;
    EXPECT_EQ(gl.count("glPushMatrix"), c.drawn) << c.alpha;
  }
}

TEST_F(GuiTest, AComponentDrawsInItsOwnFrameForGeometryAndText) {
  ProbeComponent box("box");
  box.setAlpha(1.0f);
  box.setPosition(math::Position(math::Point(100.0f, 0.0f, 200.0f), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
  Alphabet* font = Alphabet::getInstance();
  font->translate(50.0f, 60.0f);
  CountingFunctor functor(&box);
  box.applyDrawFunctor(functor);
  EXPECT_EQ(functor.calls, 1);
  EXPECT_EQ(gl.callsNamed({"glPushMatrix", "glMultMatrixf", "glPopMatrix"}),
            (std::vector<std::string>{"glPushMatrix()", "glMultMatrixf(ptr)", "glPopMatrix()"}));
  // The bracket restores the text translation.
  font->pushTranslation();
  // The push just made saved the translation in force, so (50, 60) shows that the box's own (100,
  // 200) is no longer added.
  EXPECT_EQ(font->savedTranslationX(), 50.0f);
  EXPECT_EQ(font->savedTranslationY(), 60.0f);
}

TEST_F(GuiTest, BackgroundAndBorderFunctorsScaleTheirColourByTheOpacity) {
  struct Case {
    float opacity;
    int alpha;
  };
  // The scaled alpha is cut, not rounded: 200 * 0.5 = 100, and 200 * 0.999 = 199.8 becomes 199.
  for (const Case& c : {Case{0.5f, 100}, Case{0.999f, 199}}) {
    ProbeComponent box("box");
    box.setAlpha(c.opacity);
    box.setSize(100.0f, 50.0f);
    ConsoleComponent::DrawSelfBackgroundFunctor background(&box, Color(10, 20, 30, 200));
    gl.clear();
    box.applyDrawFunctor(background);
    EXPECT_EQ(gl.count("glBegin"), 1) << "a filled quad";
    ConsoleComponent::DrawSelfBorderFunctor border(&box, Color(10, 20, 30, 200));
    box.applyDrawFunctor(border);
    EXPECT_EQ(gl.count("glDrawArrays"), 1) << "an outline strip";
    EXPECT_EQ(box.drawn, 2);
    box.setDrawBorder(false);
    box.applyDrawFunctor(border);
    EXPECT_EQ(gl.count("glDrawArrays"), 1) << "no border while it is switched off";
  }
  // The colour the functors hand on, seen through a component that keeps it.
  struct ColourProbe : ProbeComponent {
    using ProbeComponent::ProbeComponent;
    // Takes the place of the drawing, so the colour is kept exactly as the functor passes it.
    void drawBackground(Color color) override { seen = color; }
    Color seen;
  };
  for (const Case& c : {Case{0.5f, 100}, Case{0.999f, 199}}) {
    ColourProbe box("box");
    box.setAlpha(c.opacity);
    ConsoleComponent::DrawSelfBackgroundFunctor background(&box, Color(10, 20, 30, 200));
    box.applyDrawFunctor(background);
    EXPECT_EQ(box.seen, Color(10, 20, 30, c.alpha)) << c.opacity;
  }
}

TEST_F(GuiTest, HitTestsIncludeTheEdgesAndSkipHiddenComponents) {
  ProbeComponent box("box");
  box.setPosition(math::Position(math::Point(100.0f, 0.0f, 200.0f), math::Vector(1, 0, 0), math::Vector(0, 0, 1)));
  box.setSize(50.0f, 40.0f);
  struct Case {
    float x, y;
    bool hit;
  };
  // The box covers 100 to 150 across and 200 to 240 down, both ends included, so opposite corners
  // hit and 0.01 outside misses.
  for (const Case& c : {Case{100, 200, true}, Case{150, 240, true}, Case{150.01f, 220, false},
                        Case{120, 240.01f, false}, Case{99.99f, 220, false}}) {
    EXPECT_EQ(box.componentNameAt(c.x, c.y), c.hit ? "box" : "") << c.x << "," << c.y;
  }
  box.setHidden(true);
  EXPECT_EQ(box.componentNameAt(120, 220), "");
  // Hiding affects componentNameAt(), not componentAt(), which still answers with the name.
  EXPECT_EQ(box.componentAt(120, 220), "box");
  // A pixel of an 800 by 600 window in the box's parent frame.
  float x = 16.0f, y = 30.0f;
  // The arguments are changed in place. At 10 GUI units to the pixel, 16 becomes 160 - 100 = 60
  // and 30 becomes 300 - 200 = 100.
  box.screenToLocal(x, y);
  EXPECT_FLOAT_EQ(x, 60.0f);
  EXPECT_FLOAT_EQ(y, 100.0f);
}

TEST_F(GuiTest, EnableStateEventsGateTheBindingsButNotTheComponentsOwnHandling) {
  ProbeComponent ok("OK");
  ok.getBindings().addPreBinding(EvDoSetEnabledState, marker("pre"));
  ok.getBindings().addPostBinding(EvDoSetEnabledState, marker("post"));
  // The last argument is the new state. The pre-binding runs while the component is still enabled;
  // by the time the post-binding is due it is disabled, so that one is skipped. Enabling below is
  // the mirror image.
  Event disable(EvDoSetEnabledState, "", "Ok", 0, 0, 0, 0);
  EXPECT_TRUE(ok.handleEvent(disable));
  EXPECT_FALSE(ok.isEnabled());
  EXPECT_EQ(markers(queuedEvents()), (std::vector<std::string>{"pre"}));

  Event enable(EvDoSetEnabledState, "", "ok", 0, 0, 0, 1);
  EXPECT_TRUE(ok.handleEvent(enable));
  EXPECT_TRUE(ok.isEnabled());
  EXPECT_EQ(markers(queuedEvents()), (std::vector<std::string>{"post"}));
  EXPECT_TRUE(ok.seen.empty()) << "the component's own handling sees neither";

  Event other(EvDoSetEnabledState, "", "Cancel", 0, 0, 0, 0);
  EXPECT_FALSE(ok.handleEvent(other));
  EXPECT_TRUE(ok.isEnabled());
  EXPECT_TRUE(queuedEvents().empty());
  Event focus(EvDoSetFocus, "", "Cancel");
  EXPECT_FALSE(ok.handleEvent(focus));
}

TEST_F(GuiTest, ADisabledComponentHandlesEventsButRunsNoBindings) {
  ProbeComponent go("Go");
  go.getBindings().addPreBinding(EvActivateUI, marker("pre"));
  go.getBindings().addPostBinding(EvActivateUI, marker("post"));
  struct Case {
    const char* target;
    bool enabled;
    std::vector<std::string> posted;
  };
  // The component's own handling sees the event in all three cases. Bindings also need a target
  // that matches the name, whatever its letter case, and an enabled component.
  for (const Case& c : {Case{"go", true, {"pre", "post"}}, Case{"Stop", true, {}}, Case{"GO", false, {}}}) {
    go.setEnabled(c.enabled);
    go.seen.clear();
    Event activate(EvActivateUI, "", c.target);
    go.handleEvent(activate);
    EXPECT_EQ(go.seen.size(), 1u) << c.target;
    EXPECT_EQ(markers(queuedEvents()), c.posted) << c.target << c.enabled;
  }
}

TEST_F(GuiTest, BindingsOfOneTypePostInTheOrderAddedEveryTime) {
  ProbeComponent go("Go");
  go.getBindings().addPreBinding(EvActivateUI, marker("first"));
  go.getBindings().addPreBinding(EvActivateUI, marker("second"));
  EXPECT_FALSE(go.getBindings().runPreBindings(EvKeyPress));
  // The second round shows that running a binding does not use it up.
  for (int round = 0; round < 2; ++round) {
    Event activate(EvActivateUI, "", "Go");
    go.handleEvent(activate);
    EXPECT_EQ(markers(queuedEvents()), (std::vector<std::string>{"first", "second"})) << round;
  }
}

TEST_F(GuiTest, WatchBindingsRunOnTheExactTypeNameOfWhatTheComponentSends) {
  ProbeComponent go("Go");
  // Watch bindings match the type name letter for letter, unlike component names, so this one
  // stays silent.
  go.getBindings().addWatchBinding("activateui", marker("wrong case"));
  go.getBindings().addWatchBinding("ActivateUI", marker("watched"));
  // Being disabled does not hold back watch bindings.
  go.setEnabled(false);
  go.sendEvent(Event(EvActivateUI, "Go"), false);
  EXPECT_EQ(typeNames(queuedEvents()), (std::vector<std::string>{"ActivateUI", "DoSetText"}));
  // Delivered at once: the event is seen before the watch binding's.
  qvtest::EventCollector collector;
  EventDispatcher::addHandler(&collector, EventDispatcher::kPriorityScreens);
  // The flag asks for delivery at once, so the collector gets the event here, while the marker
  // waits in the queue until it is read below.
  go.sendEvent(Event(EvActivateUI, "Go"), true);
  EXPECT_EQ(typeNames(collector.events), (std::vector<std::string>{"ActivateUI"}));
  // The collector lives on the stack and must be unregistered before it goes out of scope.
  EventDispatcher::removeHandler(&collector);
  EXPECT_EQ(markers(queuedEvents()), (std::vector<std::string>{"watched"}));
}

TEST_F(GuiTest, APressOnAComponentThatRefusesFocusAnnouncesFocusAndItsLoss) {
  ProbeComponent button("button");
  button.setEventTarget("panel");
  Event press(EvMouseDownLeft, "", "", 10, 10);
  button.handleEvent(press);
  const std::vector<Event> events = queuedEvents();
  // GotFocus goes out even though the button keeps no focus; hearing it makes another focused
  // component let go, as the next test shows.
  EXPECT_EQ(typeNames(events), (std::vector<std::string>{"GotFocus", "LostFocus"}));
  for (const Event& event : events) {
    EXPECT_EQ(event.sender, "button");
    EXPECT_EQ(event.target, "panel");
  }
  EXPECT_FALSE(button.hasFocus());
}

TEST_F(GuiTest, AFocusedComponentKeepsItsFocusOnlyAgainstItsOwnAnnouncement) {
  ProbeComponent field("editname", true);
  Event press(EvMouseDownLeft);
  field.handleEvent(press);
  EXPECT_TRUE(field.hasFocus());
  EXPECT_EQ(typeNames(queuedEvents()), (std::vector<std::string>{"GotFocus"}));
  field.handleEvent(press);
  EXPECT_TRUE(queuedEvents().empty()) << "already focused: nothing announced";

  // The sender decides: its own name, whatever the letter case, leaves the focus alone, and a
  // different name takes it away.
  Event own(EvGotFocus, "EditName");
  field.handleEvent(own);
  EXPECT_TRUE(field.hasFocus());
  Event other(EvGotFocus, "other");
  field.handleEvent(other);
  EXPECT_FALSE(field.hasFocus());
  EXPECT_EQ(typeNames(queuedEvents()), (std::vector<std::string>{"LostFocus"}));

  field.takeFocus();
  queuedEvents();
  Event lose(EvDoLoseFocus, "", "somebody else");
  field.handleEvent(lose);
  EXPECT_FALSE(field.hasFocus()) << "DoLoseFocus lets go whatever its target";
}

TEST_F(GuiTest, ACopyHasNeitherTheEventTargetNorTheFocus) {
  ProbeComponent field("field", true);
  field.setEventTarget("owner");
  field.setAlpha(0.5f);
  field.setSize(10.0f, 20.0f);
  field.setQuickHelp("help");
  field.getBindings().addPreBinding(EvActivateUI, marker("copied"));
  field.takeFocus();
  // Name, opacity, size, help text and bindings come along; the event target starts empty and the
  // focus is not taken over.
  ProbeComponent copy(field);
  EXPECT_EQ(copy.getName(), "field");
  EXPECT_EQ(copy.getEventTarget(), "");
  EXPECT_FALSE(copy.hasFocus());
  EXPECT_EQ(copy.getAlpha(), 0.5f);
  EXPECT_EQ(copy.getHeight(), 20.0f);
  EXPECT_EQ(copy.getQuickHelp(), "help");
  queuedEvents();
  Event activate(EvActivateUI, "", "field");
  copy.handleEvent(activate);
  EXPECT_EQ(markers(queuedEvents()), (std::vector<std::string>{"copied"}));

  ProbeComponent assigned("other");
  assigned.setEventTarget("mine");
  // Assignment keeps the event target the left side already had.
  assigned = field;
  EXPECT_EQ(assigned.getName(), "field");
  EXPECT_EQ(assigned.getEventTarget(), "mine");
}

TEST_F(GuiTest, AnUntargetedEventTakenByAComponentIsLoggedAsAWarning) {
  ProbeComponent list("list");
  list.takes = true;
  qvtest::LogCapture log("w");
  Event key(EvKeyPress);
  EXPECT_TRUE(list.handleEvent(key));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Warn: Untargetted event KeyPress was eaten by component named list"}));
  log.clear();
  Event targeted(EvKeyPress, "", "list");
  EXPECT_TRUE(list.handleEvent(targeted));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(GuiTest, NamesCompareWithoutRegardToCase) {
  ProbeComponent box("Box");
  EXPECT_EQ(box.componentWithName("BOX"), &box);
  EXPECT_EQ(box.componentWithName("Boxes"), nullptr);
  EXPECT_TRUE(ConsoleComponent::nameLess("abc", "ABD"));
  EXPECT_TRUE(ConsoleComponent::nameLess("AB", "abc")) << "a common prefix puts the shorter first";
  // Equal names must compare false for a strict ordering.
  EXPECT_FALSE(ConsoleComponent::nameLess("abc", "ABC"));
  EXPECT_TRUE(ProbeComponent("x") == ProbeComponent("X"));
  qvtest::AssertRecorder asserts;
  // An empty name is asserted against and then still answered with null.
  EXPECT_EQ(box.componentWithName(""), nullptr);
  EXPECT_TRUE(asserts.firedIn("ConsoleComponent", "newName.length()"));
}
