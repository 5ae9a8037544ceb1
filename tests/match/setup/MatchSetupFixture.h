#ifndef QV_TESTS_MATCH_SETUP_MATCHSETUPFIXTURE_H
#define QV_TESTS_MATCH_SETUP_MATCHSETUPFIXTURE_H

#include "app/StartupValues.h"
#include "match/MatchCommands.h"
#include "match/MatchMaker.h"
#include "match/UserRecord.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <string>

namespace qvtest {

// Match setup's singletons made fresh for each test and dropped after it,
// before the test's preferences directory goes.
class MatchSetupTest : public ::testing::Test {
protected:
  void SetUp() override {
    registerDebugFlags();
    anchorMatchCommands();
  }
  void TearDown() override {
    UserRecord::destroyInstance();
    MatchMaker::destroyInstance();
  }

  static UserRecord& users() { return *UserRecord::getInstance(); }
  static MatchMaker& match() { return *MatchMaker::getInstance(); }
  static std::string userFile(const std::string& name) { return prefsDir() + "/Users/" + name + ".usr"; }
  // Writes a user file before the records are first used.
  static void writeUserFile(const std::string& name, const std::string& text) {
    UserRecord::getInstance();
    ASSERT_TRUE(writeFile(userFile(name), text));
    UserRecord::destroyInstance();
  }
};

}  // namespace qvtest

#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventHandler.h"
#include "gui/ComponentTree.h"
#include "gui/Label.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "match/VehicleSlot.h"
#include "system/ShellHost.h"
#include "util/Color.h"
#include "util/RCPtr.h"

#include <vector>

namespace qvtest {

// The message log of the shell, kept for the test.
class MessageLogShell : public ShellHost {
public:
  MessageLogShell() : mPrevious(install(this)) {}
  ~MessageLogShell() override { install(mPrevious); }
  HudLine addHudLine(const std::string&, const Color&) override { return 0; }
  void changeHudLine(HudLine, const std::string&, const Color&) override {}
  void removeHudLine(HudLine) override {}
  void logMessage(const std::string& line) override { lines.push_back(line); }
  int32_t getLastKeyHit() override { return 0; }
  void setLastKeyHit(int32_t) override {}
  std::vector<std::string> lines;

private:
  ShellHost* mPrevious;
};

// Takes every event delivered while it is registered.
class EventCollector : public event::EventHandler {
public:
  bool handleEvent(Event& event) override {
    events.push_back(event);
    return false;
  }
  std::vector<Event> events;
};

// A component tree of the test's own with the mode "P" for slot labels and
// slots, and the two vehicle labels.
class MatchTreeTest : public MatchSetupTest {
protected:
  void SetUp() override {
    MatchSetupTest::SetUp();
    EventDispatcher::reset();
    ComponentTree::resetInstance();
    tree = ComponentTree::getInstance();
    tree->createRoot("Console", true);
    mode = tree->regionWithName("Console")->getOrCreateMode("P");
    cssLabel = addLabel("CSSVehiclePointWeightAndLimitsLabel");
    wsLabel = addLabel("WSVehiclePointWeightAndLimitsLabel");
  }
  void TearDown() override {
    MatchSetupTest::TearDown();
    ComponentTree::resetInstance();
    EventDispatcher::reset();
  }
  template <class T>
  T* add(T* component, const std::string& name) {
    component->setName(name);
    mode->addComponent(RCPtr<ConsoleComponent>(component));
    return component;
  }
  Label* addLabel(const std::string& name) { return add(new Label("", 5, Color(0, 255, 0)), name); }
  VehicleSlot* addSlot(int team, int slot) {
    const std::string suffix = std::to_string(team) + "_" + std::to_string(slot);
    return add(new VehicleSlot(team, slot), "P_Slot_" + suffix);
  }
  // A slot with its point-weight label, and the team's two labels.
  VehicleSlot* addLabelledSlot(int team, int slot) {
    addLabel("P_SlotPointWeight_" + std::to_string(team) + "_" + std::to_string(slot));
    const std::string teamDigit = std::to_string(team);
    if (tree->findComponent("P_SlotTeamPoint_" + teamDigit) == nullptr) addLabel("P_SlotTeamPoint_" + teamDigit);
    if (tree->findComponent("P_SlotTeamWeight_" + teamDigit) == nullptr) addLabel("P_SlotTeamWeight_" + teamDigit);
    return addSlot(team, slot);
  }
  Label* label(const std::string& name) { return dynamic_cast<Label*>(tree->findComponent(name)); }
  // The queued events, delivered and taken.
  static std::vector<Event> queuedEvents() {
    EventCollector collector;
    EventDispatcher::addHandler(&collector, EventDispatcher::kPriorityScreens);
    while (EventDispatcher::processQueue()) {
    }
    EventDispatcher::removeHandler(&collector);
    return collector.events;
  }
  static std::vector<int> types(const std::vector<Event>& events) {
    std::vector<int> found;
    for (const Event& event : events) found.push_back(event.type);
    return found;
  }

  ComponentTree* tree = nullptr;
  RCPtr<RegionMode> mode;
  Label* cssLabel = nullptr;
  Label* wsLabel = nullptr;
};

}  // namespace qvtest

#endif
