#ifndef QV_TESTS_APP_SHELLFIXTURE_H
#define QV_TESTS_APP_SHELLFIXTURE_H

#include "app/Countdown.h"
#include "app/FrameDrawer.h"
#include "app/GameState.h"
#include "event/EventDispatcher.h"
#include "gui/ComponentTree.h"
#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "gui/TextBoxUI.h"
#include "gui/vcButton.h"
#include "util/NamedValueTable.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qvtest {

// A fresh component tree with the root made inactive, as a layout program
// leaves it: one mode "Main" holding the component. The queued root
// announcements are dropped with the rest of the dispatcher's state.
// The in-game message box as the layouts make it: a read-only, wrapped text
// box of the GUI.
inline TextBoxUI* messageTextBox(const std::string& name) {
  TextBoxUI* box = new TextBoxUI(4000.0f, 1000.0f, 40, 5, std::string(), false, true);
  box->setName(name);
  box->setSize(4000.0f, 1000.0f);
  return box;
}

template <class T>
T* buildLayout(const std::string& rootName, T* component) {
  ComponentTree* tree = ComponentTree::getInstance();
  if (!tree->hasRoot(rootName)) tree->createRoot(rootName, true);
  tree->setRootActiveState(rootName, false);
  if (component != nullptr) {
    tree->regionWithName(rootName)->getOrCreateMode("Main")->addComponent(RCPtr<ConsoleComponent>(component));
  }
  return component;
}

// The countdown's multi-state button as the countdown layout makes it:
// states 0 to 3, clamped, one step a click.
inline vcButton* countdownButton(const std::string& name) {
  vcButton* button = new vcButton(false, 0, 3, 0, 1);
  button->setName(name);
  return button;
}

// Every drawer the game state makes, in order, and how many went away.
struct DrawerRecord {
  std::vector<GameState::DrawerKind> made;
  int destroyed = 0;
};

inline DrawerRecord& drawerRecord() {
  static DrawerRecord record;
  return record;
}

class RecordingDrawer : public FrameDrawer {
public:
  explicit RecordingDrawer(GameState::DrawerKind kind) : mKind(kind) {}
  ~RecordingDrawer() override { ++drawerRecord().destroyed; }
  void draw() override {}
  GameState::DrawerKind mKind;
};

inline std::unique_ptr<FrameDrawer> makeRecordingDrawer(GameState::DrawerKind kind) {
  drawerRecord().made.push_back(kind);
  return std::make_unique<RecordingDrawer>(kind);
}

// The kind of the current drawer; fails when there is none.
inline GameState::DrawerKind currentDrawerKind() {
  auto* drawer = dynamic_cast<RecordingDrawer*>(GameState::getFrameDrawer());
  EXPECT_NE(drawer, nullptr);
  return drawer != nullptr ? drawer->mKind : GameState::DrawerKind::kViewer;
}

// The shell's state at the start of a run, with the three layouts of a
// competition in the component tree, the countdown idle and the world
// running; the game state makes recording drawers.
class ShellTest : public testing::Test {
protected:

  void SetUp() override {
    GameState::reset();
    GameState::setFrameDrawerMaker(&makeRecordingDrawer);
    drawerRecord() = DrawerRecord();
    Countdown::getInstance()->reset();
    ComponentTree::resetInstance();
    buildLayout("InGameLayout", messageTextBox("InGameScenarioMessageText"));
    buildLayout("EndGameLayout", messageTextBox("EndGameScenarioMessageText"));
    mButton = buildLayout("CountdownLayout", countdownButton("CountdownButton"));
    EventDispatcher::reset();
    namedFlags().set("returnOnEndScenario", false);
    world()->unpause();
  }
  void TearDown() override {
    GameState::reset();
    GameState::setFrameDrawerMaker(nullptr);
    Countdown::getInstance()->reset();
    EventDispatcher::reset();
    ComponentTree::resetInstance();
    world()->unpause();
  }

  static World* world() { return World::getInstance(); }
  static bool shown(const char* root) {
    bool active = false;
    EXPECT_TRUE(ComponentTree::getInstance()->getRootActiveState(root, active)) << root;
    return active;
  }
  // Game mode with its countdown over, so the world runs.
  static void runningGame() {
    GameState::setMode(GameState::kInGame);
    Countdown::getInstance()->reset();
    world()->unpause();
  }

  vcButton* mButton = nullptr;
};

}  // namespace qvtest

#endif
