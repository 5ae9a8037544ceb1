/*
 * Drives the tutorial machine with events and direct state changes, and checks the state it
 * reaches, the events it posts, the sounds it plays and the balloons it draws. Moving between
 * states works whether the tutorial is on or off, while sound and drawing need it on. Most tests
 * load the same small machine, whose transitions cover a state's own, global ones and a target
 * that does not exist. Sound calls and GL calls are recorded by the fixture, so they are cleared
 * before a step is measured.
 */
#include "TutorialFixture.h"

#include "event/EventTypes.h"

#include <gtest/gtest.h>

namespace {

using qvtest::TutorialTest;
using Tutorial = TutorialTest;

constexpr int kKeyUp = 273;
constexpr int kKeyDown = 274;
constexpr int kKeypad2 = 258;

// MajorChange has both a transition of the state's own and a global one, to show their order.
// Nowhere has no s: line on purpose of the failed change below. The -1 in tip means no pointer, so
// of the two balloons in Next just tip2 has one.
const char* const kMachine =
    "s: Start - 0 tip\n"
    "s: Next next.wav 0 tip tip2\n"
    "s: Quiet - 0\n"
    "s: B b.wav 0\n"
    "t: Start MouseClickLeft/OKButton Next\n"
    "t: Start MajorChange Next\n"
    "t: Start DoSetFocus Nowhere\n"
    "t: Next MouseClickLeft Quiet\n"
    "t: Next MajorChange tutorialoff\n"
    "t: Quiet MouseClickLeft Next\n"
    "t: - TutorialNextUI B\n"
    "t: - MajorChange B\n"
    "o: tip 4000 3000 0 0 -1 0 \"Tip\"\n"
    "o: tip2 2000 3000 0 0 100 100 \"Two|lines\"\n";

}  // namespace

TEST_F(Tutorial, EventsMoveTheMachineWhetherOnOrOff) {
  load(kMachine);
  ASSERT_EQ(machine->getStateName(), "Start");
  Event click = event(EvMouseClickLeft);
  machine->handleEvent(click);
  EXPECT_EQ(machine->getStateName(), "Start") << "an argument needs a string that equals it";
  Event okClick = event(EvMouseClickLeft, "okbutton");
  EXPECT_FALSE(machine->handleEvent(okClick)) << "the machine never takes an event";
  EXPECT_EQ(machine->getStateName(), "Next") << "arguments match ignoring case, also while off";
  EXPECT_FALSE(machine->isOn());

  Event next = event(EvTutorialNextUI);
  machine->handleEvent(next);
  EXPECT_EQ(machine->getStateName(), "B") << "a global transition fires in every state";

  ASSERT_TRUE(machine->setState("Start"));
  // One event causes two moves here: Start's own transition enters Next, then the global one
  // enters B, so B is what remains.
  Event change = event(EvMajorChange);
  machine->handleEvent(change);
  EXPECT_EQ(machine->getStateName(), "B") << "the global target is entered after the state's own";

  ASSERT_TRUE(machine->setState("Next"));
  machine->setOn(true);
  machine->handleEvent(change);
  EXPECT_FALSE(machine->isOn()) << "a lower-case tutorialoff switches the tutorial off";
  EXPECT_EQ(machine->getStateName(), "B") << "and then the global transition fires";

  ASSERT_TRUE(machine->setState("Start"));
  // Loading has already logged that the target Nowhere is missing; without this the comparison
  // below would include that report.
  log->clear();
  Event focus = event(EvDoSetFocus);
  machine->handleEvent(focus);
  EXPECT_EQ(log->text(), "Tutorial transition to invalid state 'Nowhere'\n");
  EXPECT_EQ(machine->getStateName(), "Start");

  EXPECT_FALSE(machine->setState("start")) << "state names keep their case";
  // The switch words ignore case, unlike state names, and count as success while the current state
  // stays as it was.
  EXPECT_TRUE(machine->setState("TUTORIALON"));
  EXPECT_TRUE(machine->isOn());
  EXPECT_EQ(machine->getStateName(), "Start");
}

TEST_F(Tutorial, WithoutAStartStateNoTransitionFires) {
  load("s: Other - 0\nt: - TutorialNextUI Other\nt: Other TutorialPrevUI Other\n");
  Event next = event(EvTutorialNextUI);
  // A global transition still needs a current state to leave. With no "Start" in the file there is
  // none, so the name stays empty until setState enters one.
  machine->handleEvent(next);
  EXPECT_EQ(machine->getStateName(), "");
  ASSERT_TRUE(machine->setState("Other"));
  machine->handleEvent(next);
  EXPECT_EQ(machine->getStateName(), "Other");
}

TEST_F(Tutorial, ArrowKeysPostTheNextAndPreviousEvents) {
  load(kMachine);
  struct Case {
    int key;
    int mod;
    int posted;  // 0 for none
  };
  // The keypad's 2 counts as the down arrow unless num lock is on, when the key posts nothing.
  const Case cases[] = {
      {kKeyDown, 0, EvTutorialNextUI},
      {kKeypad2, 0, EvTutorialNextUI},
      {kKeypad2, Event::kModNumLock, 0},
      {kKeyUp, 0, EvTutorialPrevUI},
      {'a', 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Event key(EvKeyPress);
    key.i = c.key;
    key.mod = c.mod;
    EXPECT_FALSE(machine->handleEvent(key));
    // The key merely queues an event. Had it been handled at once, the global TutorialNextUI
    // transition would have moved the machine to B.
    EXPECT_EQ(machine->getStateName(), "Start");
    const std::vector<Event> posted = queuedEvents();
    if (c.posted == 0) {
      EXPECT_TRUE(posted.empty());
      continue;
    }
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].type, c.posted);
    EXPECT_EQ(posted[0].s, "");
  }
}

TEST_F(Tutorial, StatesEnteredWhileOnPlayTheirSoundAlone) {
  load(kMachine);
  EXPECT_TRUE(sound.calls.empty()) << "the start is entered while off";
  ASSERT_TRUE(machine->setState("Next"));
  EXPECT_TRUE(sound.calls.empty()) << "no sound while off";
  machine->setOn(true);
  EXPECT_TRUE(sound.calls.empty()) << "switching on does not replay the state's sound";

  // Next is already the current state, but entering it again while on counts as a new entry and
  // starts its sound.
  ASSERT_TRUE(machine->setState("Next"));
  EXPECT_EQ(sound.calls, (std::vector<std::string>{"load next.wav", "play 1"}));
  EXPECT_EQ(machine->getSoundID(), 1);
  EXPECT_EQ(sound.mProps[1].getVolume(), 1.0f);
  EXPECT_EQ(sound.mProps[1].getType(), 0u);

  sound.calls.clear();
  ASSERT_TRUE(machine->setState("Quiet"));
  EXPECT_TRUE(sound.calls.empty()) << "\"-\" leaves the playing sound alone";
  EXPECT_EQ(machine->getSoundID(), 1);

  // The sound kept through Quiet is still known by its ID 1, so it is stopped and freed before the
  // new one is loaded as 2.
  ASSERT_TRUE(machine->setState("B"));
  EXPECT_EQ(sound.calls, (std::vector<std::string>{"stop 1", "free 1", "load b.wav", "play 2"}));
  sound.calls.clear();
  machine->setOn(false);
  EXPECT_TRUE(sound.calls.empty()) << "switching off does not stop the sound";
}

TEST_F(Tutorial, BalloonsAreDrawnWhileOnAndVisible) {
  load(kMachine);
  // Clearing first makes the count cover a single draw. The lambda reads the machine member at
  // each call, so it also works on the new instance made further down.
  auto drawn = [&] {
    gl.clear();
    machine->draw();
    return gl.count("glBegin");
  };
  machine->setAlpha(1.0f);
  EXPECT_EQ(drawn(), 0) << "off";
  machine->setOn(true);
  const int oneBalloon = drawn();
  EXPECT_GT(oneBalloon, 0);
  // The limit lies above 0.005 and no higher than 0.01, at which the balloon is drawn in full
  // again.
  machine->setAlpha(0.005f);
  EXPECT_EQ(drawn(), 0);
  machine->setAlpha(0.01f);
  EXPECT_EQ(drawn(), oneBalloon);
  ASSERT_TRUE(machine->setState("Next"));
  EXPECT_GT(drawn(), oneBalloon) << "two balloons, one with a pointer";
  ASSERT_TRUE(machine->setState("Quiet"));
  EXPECT_EQ(drawn(), 0) << "a state without balloons";

  // A new machine with no file loaded is on and fully opaque, yet has no state to take balloons
  // from.
  TutorialStateMachine::destroyInstance();
  machine = TutorialStateMachine::getInstance();
  machine->setOn(true);
  machine->setAlpha(1.0f);
  EXPECT_EQ(drawn(), 0) << "no state";
}
