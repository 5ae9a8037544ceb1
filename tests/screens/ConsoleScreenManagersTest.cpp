// The console's table of screen managers: who is registered, in which
// order, and how they leave at the console's end.
#include "consoleqv/Console.h"
#include "screens/ConsoleScreenManagers.h"
#include "screens/scenario/ScenarioScreenManager.h"
#include "screens/login/LoginScreenManager.h"
#include "screens/options/OptionsScreenManager.h"
#include "screens/vehicle/VehicleScreenManager.h"
#include "consoleqv/tutorial/TutorialStateMachine.h"
#include "event/EventDispatcher.h"
#include "event/EventHandler.h"
#include "event/EventTypes.h"
#include "gui/ComponentTree.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using Rows = ConsoleScreenManagers;

// Notes each event it is offered under its name and takes none.
class NamedHandler : public event::EventHandler {
public:
  // Keeps a reference to the caller's list, so handlers sharing one list record the order in which
  // the dispatcher reached them. The list must outlive the handler.
  NamedHandler(std::string name, std::vector<std::string>& seen) : mName(std::move(name)), mSeen(seen) {}
  bool handleEvent(Event&) override {
    mSeen.push_back(mName);
    // Returning false leaves the event untaken, so the dispatcher goes on to the next handler and
    // a single event shows the whole order.
    return false;
  }

private:
  std::string mName;
  std::vector<std::string>& mSeen;
};

class ConsoleScreenManagersTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The dispatcher and the tree are shared by the whole process. Handlers or components left by
    // an earlier test would otherwise turn up in this one.
    EventDispatcher::reset();
    ComponentTree::resetInstance();
  }
  void TearDown() override {
    // Closing comes first, while the test's own entries are still installed and their handlers
    // alive. Restoring the defaults then drops the entries' functions, which hold this fixture and
    // plain handler pointers, before the members go.
    ConsoleScreenManagers::closeConsole();
    Rows::restoreDefaults();
    ComponentTree::resetInstance();
    EventDispatcher::reset();
  }
  void makeConsole() {
    qvtest::AssertRecorder noLayouts;  // the test's folder has none
    ConsoleScreenManagers::openConsole();
  }
  void sendNop() {
    // Clearing first means that afterwards the list holds just the receivers of this one event.
    seen.clear();
    Event event(EvMajorChange);
    EventDispatcher::processSingleEvent(&event);
  }
  // Every row filled with a handler of its own name, whose destruction is
  // noted with what it still received.
  void fillEveryRow() {
    for (int index = 0; index < Rows::kRowCount; ++index) {
      const Rows::Row row = static_cast<Rows::Row>(index);
      // The array owns the handlers and the table gets a plain pointer. Destroying a row therefore
      // frees nothing here; it just notes the row's name.
      handlers[index] = std::make_unique<NamedHandler>(Rows::rowName(row), seen);
      NamedHandler* handler = handlers[index].get();
      Rows::install(row, Rows::Entry{[handler] { return handler; },
                                     [this, row] {
                                       sendNop();  // a manager being destroyed is offered nothing
                                       // A "!" marks a row during whose destruction some handler
                                       // still got the event. A note such as "scenario!" then
                                       // fails the comparison with the plain names.
                                       destroyed.push_back(Rows::rowName(row) + std::string(seen.empty() ? "" : "!"));
                                     }});
    }
  }

  // Declared before the handlers, so it is destroyed after them and their references stay valid.
  std::vector<std::string> seen;
  std::vector<std::string> destroyed;
  std::array<std::unique_ptr<NamedHandler>, Rows::kRowCount> handlers;
};

}  // namespace

TEST_F(ConsoleScreenManagersTest, ManagersAreOfferedEventsInTheTablesOrderAfterTheConsole) {
  fillEveryRow();
  makeConsole();
  sendNop();
  EXPECT_EQ(seen, (std::vector<std::string>{"login", "options", "scenario", "vehicle", "component", "wiring", "go",
                                            "help", "tutorial", "point and weight"}));
  // The managers share one priority, so the order seen above comes from the order of registration
  // and not from the priorities.
  for (int index = 0; index < Rows::kRowCount; ++index)
    EXPECT_EQ(handlers[index]->getPriority(), EventDispatcher::kPriorityScreens) << Rows::rowName(Rows::Row(index));
}

TEST_F(ConsoleScreenManagersTest, TheConsolesEndTakesEveryManagerOutBeforeDestroyingThemInShutdownOrder) {
  fillEveryRow();
  makeConsole();
  ConsoleScreenManagers::closeConsole();
  // This differs from the order in which events are offered: scenario and vehicle go first,
  // options goes before login, and the rest keep the table's order. No name carries a "!", so the
  // managers were out of the dispatcher before the first was destroyed.
  EXPECT_EQ(destroyed, (std::vector<std::string>{"scenario", "vehicle", "options", "login", "component", "wiring",
                                                 "go", "help", "tutorial", "point and weight"}));
  sendNop();
  EXPECT_TRUE(seen.empty());
}

TEST_F(ConsoleScreenManagersTest, ARowWithoutAManagerRegistersNothing) {
  fillEveryRow();
  // A row can lack a manager in two ways: an entry with no get function, or a get function that
  // returns null. Both must be passed over, at the opening and again when TearDown closes the
  // console.
  Rows::install(Rows::Options, Rows::Entry{});
  Rows::install(Rows::Wiring, Rows::Entry{[] { return static_cast<event::EventHandler*>(nullptr); }, nullptr});
  makeConsole();
  sendNop();
  EXPECT_EQ(seen, (std::vector<std::string>{"login", "scenario", "vehicle", "component", "go", "help", "tutorial",
                                            "point and weight"}));
}

TEST_F(ConsoleScreenManagersTest, MatchSetupRowsJoinOnlyWhereTheLayoutHasTheirComponents) {
  qvtest::LogCapture log;
  // The rows keep their default entries here, so the real managers look for their components in an
  // empty tree.
  makeConsole();
  sendNop();
  EXPECT_TRUE(seen.empty());
  for (const char* manager : {"ScenarioScreenManager", "GoManager", "PointWeightManager"}) {
    EXPECT_TRUE(log.contains(std::string(manager) + ": the console's layout lacks its components; not registered."))
        << log.text();
  }
  EXPECT_EQ(ScenarioScreenManager::findInstance(), nullptr);
}

TEST_F(ConsoleScreenManagersTest, TheTutorialIsRegisteredAndDrawsAsTheTreesOverlayUntilTheConsoleEnds) {
  qvtest::LogCapture log;  // the test's folder has no tutorial file
  makeConsole();
  ASSERT_TRUE(TutorialStateMachine::exists());
  EXPECT_EQ(ComponentTree::getInstance()->getTutorialOverlay(), TutorialStateMachine::getInstance());
  EXPECT_NE(log.text().find("Unable to open state machine input file 'text/tutorial.tsm'"), std::string::npos);
  // The close must also take the overlay out of the tree, which otherwise would keep a pointer to
  // the destroyed tutorial.
  ConsoleScreenManagers::closeConsole();
  EXPECT_FALSE(TutorialStateMachine::exists());
  EXPECT_EQ(ComponentTree::getInstance()->getTutorialOverlay(), nullptr);
}

TEST_F(ConsoleScreenManagersTest, TheLoginOptionsAndVehicleScreensJoinOnlyWhereTheConsolesLayoutMadeItsRoot) {
  // They bind their components on the first event, and a missing one ends
  // the program: without the console's layout they stay out.
  for (Rows::Row row : {Rows::Login, Rows::Options, Rows::Vehicle}) EXPECT_EQ(Rows::entry(row).get(), nullptr) << row;
  // The root alone is enough for the entries to hand out their managers; no component is placed in
  // it.
  ComponentTree::getInstance()->createRoot("ConsoleLayout", true);
  EXPECT_EQ(Rows::entry(Rows::Login).get(), LoginScreenManager::getInstance());
  EXPECT_EQ(Rows::entry(Rows::Options).get(), OptionsScreenManager::getInstance());
  EXPECT_EQ(Rows::entry(Rows::Vehicle).get(), VehicleScreenManager::getInstance());
  // No console was opened in this test, so it destroys the managers itself through their rows.
  for (Rows::Row row : {Rows::Vehicle, Rows::Options, Rows::Login}) Rows::entry(row).destroy();
}
