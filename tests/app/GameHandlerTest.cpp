/*
 * Checks how the game handler answers the Escape key and the pause, scenario-end and exit events.
 * Most tests hand an event straight to the handler and then look at which layouts are shown and
 * whether the world is paused. What Escape does depends on the state it finds: it closes an open
 * menu, puts the results away, opens the menu in a match, or asks for the login screen when no
 * match is running. A scenario's end is the exception to acting at once, as the event only notes
 * it and endPendingScenario carries it out.
 */
#include "EventRecorder.h"
#include "ShellFixture.h"
#include "app/GameHandler.h"
#include "event/EventTypes.h"
#include "support/AssertHooks.h"

#include "event/EventDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class GameHandlerTest : public qvtest::ShellTest {
protected:
  // Goes past the dispatcher, so no other handler sees the event and the handler's own answer
  // comes back. Events the handler posts in turn still wait in the queue.
  bool offer(Event event) { return GameHandler::getInstance()->handleEvent(event); }
  bool escape() {
    Event press(EvKeyPress);
    press.i = GameHandler::kEscapeKey;
    return offer(press);
  }
  // Reads the status line of the in-game menu, which the handler fills in when it opens the menu.
  static std::string statusText() {
    return ComponentTree::getInstance()->crucialComponentPtrWithName<TextBoxUI>("InGameScenarioMessageText")->getText();
  }
};

}  // namespace

TEST_F(GameHandlerTest, EscapeOpensClosesAndReopensTheMenu) {
  runningGame();
  EXPECT_FALSE(escape()) << "the handler never takes an event";
  EXPECT_TRUE(shown("InGameLayout"));
  // Without an arena the world has no status to show.
  EXPECT_EQ(statusText(), "No status available.\n") << "the text box ends each row";
  EXPECT_TRUE(world()->isPaused());

  escape();
  EXPECT_FALSE(shown("InGameLayout"));
  EXPECT_FALSE(world()->isPaused());

  escape();
  EXPECT_TRUE(shown("InGameLayout"));
  // The same single line as before: reopening replaces the text and does not add to it.
  EXPECT_EQ(statusText(), "No status available.\n");
  EXPECT_TRUE(world()->isPaused());
}

TEST_F(GameHandlerTest, EscapeDuringTheCountdownFreezesIt) {
  GameState::setMode(GameState::kInGame);
  Countdown* countdown = Countdown::getInstance();
  // Half a second off a count of 3 leaves 2.5, the value expected after the freeze.
  countdown->update(0.5f);
  escape();
  EXPECT_TRUE(shown("InGameLayout"));
  EXPECT_TRUE(countdown->isPaused());
  EXPECT_FALSE(shown(Countdown::kLayoutName));
  countdown->update(1.0f);
  // The full second passed while the count was frozen and took nothing off. 2.5 has an exact float
  // value, so a plain comparison is enough.
  EXPECT_EQ(countdown->getRemaining(), 2.5f);

  escape();
  EXPECT_FALSE(shown("InGameLayout"));
  EXPECT_FALSE(countdown->isPaused());
  EXPECT_TRUE(shown(Countdown::kLayoutName));
  EXPECT_TRUE(world()->isPaused()) << "the world waits for the end of the count";
  // Uses up exactly what was left, and reaching zero is what lets the world go.
  countdown->update(2.5f);
  EXPECT_FALSE(world()->isPaused());
}

TEST_F(GameHandlerTest, EscapeOverTheResultsHidesThemOnly) {
  runningGame();
  ComponentTree::getInstance()->setRootActiveState("EndGameLayout", true);
  escape();
  EXPECT_FALSE(shown("EndGameLayout"));
  EXPECT_FALSE(shown("InGameLayout"));
  EXPECT_FALSE(world()->isPaused());
  // With the results out of the way, the same key now opens the menu.
  escape();
  EXPECT_TRUE(shown("InGameLayout"));
}

// A match that ended: Escape puts its results away, Escape opens the menu,
// and Resume there brings the results back rather than the match, which
// stays still under them.
TEST_F(GameHandlerTest, ResumeAfterTheResultsWerePutAwayBringsThemBack) {
  runningGame();
  ComponentTree::getInstance()->crucialComponentPtrWithName<TextBoxUI>("EndGameScenarioMessageText")
      ->setText("Team 1 wins the Brawl");
  ComponentTree::getInstance()->setRootActiveState("EndGameLayout", true);
  // A finished match stands still, and the steps below must not set it going again.
  world()->pause();
  escape();
  EXPECT_FALSE(shown("EndGameLayout"));
  escape();
  EXPECT_TRUE(shown("InGameLayout"));
  escape();  // Resume sends the same key
  EXPECT_FALSE(shown("InGameLayout"));
  EXPECT_TRUE(shown("EndGameLayout"));
  EXPECT_TRUE(world()->isPaused());
  // Without a result Resume goes back to the match.
  ComponentTree::getInstance()->crucialComponentPtrWithName<TextBoxUI>("EndGameScenarioMessageText")->setText("");
  // With the text emptied and the layout hidden, no trace of a result is left. The next Escape
  // opens the menu and the one after it resumes the match.
  ComponentTree::getInstance()->setRootActiveState("EndGameLayout", false);
  escape();
  escape();
  EXPECT_FALSE(shown("EndGameLayout"));
  EXPECT_FALSE(world()->isPaused());
}

TEST_F(GameHandlerTest, MissingLayoutsAreReportedAndCountAsHidden) {
  runningGame();
  ComponentTree::resetInstance();
  // The tree holds only the text box that the menu's status goes into, so the two missing layouts
  // are all there is to report.
  qvtest::buildLayout("OtherLayout", qvtest::messageTextBox("InGameScenarioMessageText"));
  qvtest::AssertRecorder asserts;
  escape();
  // Stops the test here if a report is missing, since the loop below reads both by index.
  ASSERT_EQ(asserts.count(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(asserts.assertions()[i].file, "GameHandler");
    EXPECT_EQ(asserts.assertions()[i].condition, "foundLayout");
  }
  EXPECT_EQ(asserts.assertions()[0].line, 162);
  EXPECT_EQ(asserts.assertions()[1].line, 170);
  EXPECT_TRUE(world()->isPaused()) << "the menu opens as if both were hidden";
}

TEST_F(GameHandlerTest, EscapeOutsideARunningGameAsksForTheLoginScreen) {
  // Covers both ways of not being in a match: console mode, and game mode with the viewer on.
  for (bool viewer : {false, true}) {
    GameState::reset();
    GameState::setMode(viewer ? GameState::kInGame : GameState::kInConsole);
    GameState::setViewerMode(viewer);
    EventDispatcher::reset();
    qvtest::EventRecorder after;
    EventDispatcher::addHandler(&after, EventDispatcher::kPriorityScreens);
    EXPECT_FALSE(escape());
    // Delivers until a pass has nothing more to do, so events posted by other events are seen too.
    while (EventDispatcher::processQueue()) {
    }
    EXPECT_EQ(after.typeNames(), (std::vector<std::string>{"StartLoginMode"})) << viewer;
    EXPECT_FALSE(shown("InGameLayout"));
    // The dispatcher still points to the recorder, which goes out of scope here, so it has to be
    // emptied first.
    EventDispatcher::reset();
  }
}

TEST_F(GameHandlerTest, PauseToggleWorksInGameModeOnly) {
  GameState::setMode(GameState::kInConsole);
  offer(Event(EvTogglePause));
  EXPECT_FALSE(world()->isPaused());

  GameState::setMode(GameState::kInGame);  // during the countdown as well
  // The world is held for the count at this point. The first toggle lets it go and the second
  // stops it again.
  offer(Event(EvTogglePause));
  EXPECT_FALSE(world()->isPaused());
  offer(Event(EvTogglePause));
  EXPECT_TRUE(world()->isPaused());
}

// The frame says "paused" only while the toggle alone holds the match:
// the menu, the result screen and the count say why themselves.
TEST_F(GameHandlerTest, TheMatchIsHeldByThePauseToggleOnlyWhileNothingElseHoldsIt) {
  runningGame();
  EXPECT_FALSE(GameHandler::isHeldByPauseToggle());
  offer(Event(EvTogglePause));
  EXPECT_TRUE(GameHandler::isHeldByPauseToggle());
  escape();
  EXPECT_FALSE(GameHandler::isHeldByPauseToggle()) << "under the menu";
  // Closing the menu resumes the world even though the toggle had paused it before the menu
  // opened, so the earlier pause is not restored.
  escape();
  EXPECT_FALSE(GameHandler::isHeldByPauseToggle()) << "the menu closed lets the match go on";
  offer(Event(EvTogglePause));
  ComponentTree::getInstance()->setRootActiveState("EndGameLayout", true);
  EXPECT_FALSE(GameHandler::isHeldByPauseToggle()) << "under the results";
  ComponentTree::getInstance()->setRootActiveState("EndGameLayout", false);
  EXPECT_TRUE(GameHandler::isHeldByPauseToggle());
  offer(Event(EvTogglePause));
  EXPECT_FALSE(GameHandler::isHeldByPauseToggle());
  GameState::setMode(GameState::kInConsole);
  // The world is paused as before, but outside game mode that does not count as a held match.
  world()->pause();
  EXPECT_FALSE(GameHandler::isHeldByPauseToggle()) << "no match";
}

TEST_F(GameHandlerTest, TheScenarioEndsOnlyFromARunningGameAndOnlyAtTheNextPass) {
  GameHandler* handler = GameHandler::getInstance();
  // The world outlives the single test, so ends are counted from here.
  const int before = world()->getScenarioEnds();
  GameState::setMode(GameState::kInConsole);
  offer(Event(EvScenarioReturnToConsoleEnd));
  runningGame();
  // The event offered in console mode must not have been kept: a match begun afterwards would
  // otherwise end at once.
  handler->endPendingScenario();
  GameState::setViewerMode(true);
  offer(Event(EvScenarioReturnToConsoleEnd));
  handler->endPendingScenario();
  EXPECT_EQ(world()->getScenarioEnds(), before);
  GameState::setViewerMode(false);
  offer(Event(EvScenarioReturnToConsoleEnd));
  EXPECT_EQ(world()->getScenarioEnds(), before) << "the sender may be a script of the scenario, still running";
  // Delivers what is already waiting before the recorder joins, which keeps earlier events out of
  // its list.
  EventDispatcher::processQueue();
  qvtest::EventRecorder seen;
  EventDispatcher::addHandler(&seen, EventDispatcher::kPriorityScreens);
  handler->endPendingScenario();
  EXPECT_EQ(world()->getScenarioEnds(), before + 1);
  // The first call used up the request, so a second one finds nothing to do.
  handler->endPendingScenario();
  EXPECT_EQ(world()->getScenarioEnds(), before + 1) << "one event, one end";
  // Left for the scenario screen, whatever screen the match began from.
  while (EventDispatcher::processQueue()) {
  }
  // The recorder is a local object, so the dispatcher must let go of it before the test returns.
  EventDispatcher::removeHandler(&seen);
  EXPECT_NE(std::find(seen.typeNames().begin(), seen.typeNames().end(), "SetConsoleMode"), seen.typeNames().end());
}

TEST_F(GameHandlerTest, ResultsAreSkippedWhenTheFlagAsksForIt) {
  const int before = world()->getScenarioEnds();
  struct Case {
    bool flag;
    const char* root;
    bool ends;
  };
  // The scenario ends only when the flag is set and the shown root is the results layout. Either
  // one alone changes nothing.
  const Case cases[] = {
      {false, "EndGameLayout", false}, {true, "InGameLayout", false}, {true, "EndGameLayout", true}};
  int ends = before;
  for (const Case& c : cases) {
    namedFlags().set("returnOnEndScenario", c.flag);
    ComponentTree::getInstance()->setRootActiveState("EndGameLayout", true);
    Event rootShown(EvGotRootActiveState);
    rootShown.s = c.root;
    EXPECT_FALSE(offer(rootShown));
    if (c.ends) ++ends;
    // No call to endPendingScenario is needed here: the end has happened by the time the handler
    // returns.
    EXPECT_EQ(world()->getScenarioEnds(), ends) << c.flag << c.root;
    EXPECT_EQ(shown("EndGameLayout"), !c.ends) << c.flag << c.root;
  }
}

TEST_F(GameHandlerTest, ExitGameQuitsAndOnlyAnExactAbortIsReported) {
  const char* const texts[] = {"ABORT", "abort", ""};
  for (const char* text : texts) {
    // Cleared for each text, so that every one of them has to set the flag itself.
    GameState::setQuitting(false);
    qvtest::AssertRecorder asserts;
    Event exit(EvExitGame);
    exit.s = text;
    EXPECT_FALSE(offer(exit));
    EXPECT_TRUE(GameState::isQuitting()) << text;
    // The comparison minds upper and lower case: "abort" quits just the same but is not reported.
    if (std::string(text) == "ABORT") {
      ASSERT_EQ(asserts.count(), 1u);
      EXPECT_EQ(asserts.assertions()[0].file, "GameHandler");
      EXPECT_EQ(asserts.assertions()[0].line, 68);
      EXPECT_EQ(asserts.assertions()[0].condition, "0 == \"Game aborted by user.\"");
    } else {
      EXPECT_EQ(asserts.count(), 0u) << text;
    }
  }
}
