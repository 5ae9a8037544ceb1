/*
 * Gives the scenario list tests a screen to fill and a folder of compiled scenarios to fill it
 * from. SetUp() adds the widgets under the names the tests and the screen use, and scenario()
 * writes a small script class, compiles it and returns its path. The tests then drive the screen
 * manager and read the outcome from two sides: paths() from the groups, rows() from the radio
 * menus.
 */
#ifndef QV_TESTS_MATCH_SETUP_SCENARIOFIXTURE_H
#define QV_TESTS_MATCH_SETUP_SCENARIOFIXTURE_H

#include "MatchSetupFixture.h"
#include "ScriptFolder.h"
#include "assets/AssetTree.h"
#include "gui/Button.h"
#include "gui/EditField.h"
#include "gui/RadioMenu.h"
#include "gui/TextBoxUI.h"
#include "match/PointWeightManager.h"
#include "screens/scenario/ScenarioScreenManager.h"

#include <string>

namespace qvtest {

// The scenario screen's widgets in the test's tree, and a game folder in
// which the test compiles its scenario classes.
class ScenarioTest : public MatchTreeTest {
protected:
  // The base makes the tree and the mode first, as add() needs both.
  void SetUp() override {
    MatchTreeTest::SetUp();
    AssetTree::getInstance()->setProgramDirectory(".");
    // One menu for each category; a group goes by the name of its menu.
    for (const char* name : {"BattleRadioMenu", "MiscRadioMenu", "RaceRadioMenu", "SportsRadioMenu",
                             "TutorialRadioMenu"}) {
      add(new RadioMenu(1000.0f, 1000.0f, 30, 10), name);
    }
    nameField = add(new EditField(1000.0f, 100.0f, 20, "", false), "ScenarioName");
    description = add(new TextBoxUI(1000.0f, 300.0f, 30, 3, "", false, true), "ScenarioDescription");
    for (const char* name : {"VehicleButton", "ComponentButton", "WiringButton", "GoButton", "NavVehicles"}) {
      add(new Button(name, 5, Color(0, 255, 0), Color(0, 255, 0), Color(0, 255, 0)), name);
    }
    for (const char* name : {"VehicleScenarioNameLabel", "ComponentScenarioNameLabel", "WiringScenarioNameLabel"}) {
      addLabel(name);
    }
  }
  // The screen manager goes first, while the widgets and the user records still stand.
  void TearDown() override {
    ScenarioScreenManager::destroyInstance();
    MatchTreeTest::TearDown();
  }
  // Compiles "Scenarios/<name>.ice": a scenario with the title and
  // descriptor (none when empty) and, when auth is given, the auth function.
  std::string scenario(const std::string& name, const std::string& title, const std::string& descriptor,
                       const std::string& auth = std::string()) {
    std::string source = "class " + name + "\n  private system as ScenarioSystemObject\n" +
                         "  private sub init(s as ScenarioSystemObject)\n    system = s\n  end sub\n";
    // An empty title or descriptor leaves its function out altogether, so the class lacks it
    // instead of returning an empty string. The texts go into the script as they are and must not
    // contain a double quote.
    if (!title.empty()) source += "  function getTitle() as string\n    getTitle = \"" + title + "\"\n  end function\n";
    if (!descriptor.empty()) {
      source += "  function getScenarioDescriptorString() as string\n    getScenarioDescriptorString = \"" +
                descriptor + "\"\n  end function\n";
    }
    if (!auth.empty()) source += "  function auth() as string\n    auth = \"" + auth + "\"\n  end function\n";
    source += "end class\n";
    folder.compile("Scenarios/" + name + ".ice", source);
    // The compiler points the asset layer at the folder's full path; the
    // game reads its folder as ".", and so lists its scenarios.
    AssetTree::getInstance()->setProgramDirectory(".");
    // For "Cup" this is "Scenarios/Cup.vmf", the path under which entries and user records know
    // the scenario.
    return "Scenarios/" + name + ".vmf";
  }
  // The name must be that of an existing group, such as "BattleRadioMenu", since the result is
  // dereferenced.
  ScenarioGroup& group(const std::string& name) { return *screen().findGroup(name); }
  static ScenarioScreenManager& screen() { return *ScenarioScreenManager::getInstance(); }
  RadioMenu* menu(const std::string& name) { return dynamic_cast<RadioMenu*>(tree->findComponent(name)); }
  // The rows as the player sees them, level rows and indents included. A missing menu gives an
  // empty list.
  std::vector<std::string> rows(const std::string& menuName) {
    std::vector<std::string> found;
    RadioMenu* list = menu(menuName);
    for (int index = 0; list != nullptr && index < list->itemCount(); ++index) found.push_back(list->itemText(index));
    return found;
  }
  // The entries in the order they were filed, without the level rows.
  std::vector<std::string> paths(const std::string& groupName) {
    std::vector<std::string> found;
    for (const ScenarioEntry& entry : group(groupName).getEntries()) found.push_back(entry.getPath());
    return found;
  }

  // A member, so each test has a folder of its own, which lasts until after TearDown().
  ScriptFolder folder;
  EditField* nameField = nullptr;
  TextBoxUI* description = nullptr;
};

}  // namespace qvtest

#endif
