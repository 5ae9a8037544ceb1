// The game-flow layout programs of the game folder, run as the console runs
// them at start-up, in a process of their own (the component tree and the
// asset tree are the process's).
#include "support/run/GameRun.h"
#include "app/StartupValues.h"
#include "assets/PackedFileReader.h"
#include "consoleqv/Console.h"
#include "screens/ConsoleScreenManagers.h"
#include "consoleqv/GuiLayoutBuilder.h"
#include "screens/HoloBoxCreators.h"
#include "screens/component/ComponentPIP.h"
#include "screens/component/ComponentScreenManager.h"
#include "construction/LogicalHoloBox.h"
#include "construction/PhysicalHoloBox.h"
#include "screens/scenario/ScenarioPIP.h"
#include "screens/ScreenViewCreators.h"
#include "screens/vehicle/VehiclePIP.h"
#include "screens/wiring/WiringPIP.h"
#include "screens/wiring/WiringScreenManager.h"
#include "event/EventDispatcher.h"
#include "event/EventHandler.h"
#include "event/EventTypes.h"
#include "construction/ConstructionInstall.h"
#include "construction/VehiclePreview.h"
#include "screens/wiring/WiringPanel.h"
#include "match/MatchSetup.h"
#include "match/PointWeightManager.h"
#include "screens/scenario/ScenarioScreenManager.h"
#include "match/VehicleSlot.h"
#include "gui/vcAngle.h"
#include "gui/vcColor.h"
#include "gui/vcRange.h"
#include "construction/VehicleHoloBox.h"
#include "consoleqv/LoadingIndicator.h"
#include "gui/Alphabet.h"
#include "graphics/EngineHost.h"
#include "gui/EngineAccess.h"
#include "gui/Button.h"
#include "gui/CommandConsole.h"
#include "gui/Label.h"
#include "gui/Ornamentation.h"
#include "gui/ScreenRegion.h"
#include "gui/ComponentTree.h"
#include "gui/DropdownList.h"
#include "gui/EditField.h"
#include "gui/RadioMenu.h"
#include "gui/TextBoxUI.h"
#include "gui/vcButton.h"
#include "gui/vcSlider.h"
#include "graphics/Structure.h"
#include "graphics/StructureBank.h"
#include "support/ChildProcess.h"
#include "support/TestHome.h"
#include "system/SystemObject.h"
#include "util/ErrorLog.h"
#include "util/XMsg.h"
#include "util/linux/vesk_paths.h"
#include "vm/SystemClassRegistry.h"
#include "wiring/IceName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

int sSuspends = 0;
void countSuspend(const char*, int, const std::string&) { ++sSuspends; }

template <class T>
bool has(const char* name) {
  ConsoleComponent* found = ComponentTree::getInstance()->findComponent(name);
  const bool typed = found != nullptr && dynamic_cast<T*>(found) != nullptr;
  if (!typed) std::printf("missing or of another type: %s\n", name);
  return typed;
}

bool hiddenRoot(const char* root) {
  bool active = true;
  const bool hidden = ComponentTree::getInstance()->getRootActiveState(root, active) && !active;
  if (!hidden) std::printf("root missing or shown: %s\n", root);
  return hidden;
}

bool modeAt(const char* mode, const char* wantedPath) {
  ScreenRegion* console = ComponentTree::getInstance()->regionWithName("ConsoleLayout");
  std::string path;
  const bool found = console != nullptr && console->findModePath(mode, path) && path == wantedPath;
  if (!found) std::printf("mode %s at '%s', not %s\n", mode, path.c_str(), wantedPath);
  return found;
}

bool sliderRange(const char* name, float min, float max, float step) {
  auto* slider = dynamic_cast<vcSlider*>(ComponentTree::getInstance()->findComponent(name));
  const bool right = slider != nullptr && slider->getMin() == min && slider->getMax() == max &&
                     slider->getFineStep() == step && slider->getSnapStep() == step &&
                     slider->getWidth() == 3000 && slider->getHeight() == 400;
  if (!right) std::printf("slider %s not %g to %g by %g, 3000 x 400\n", name, min, max, step);
  return right;
}

// The login, options and vehicle screens, and the names match setup binds:
// the number of things missing or not as the screens need them.
int loginOptionsAndVehicleNames() {
  int wrong = 0;
  wrong += has<DropdownList>("UserList") ? 0 : 1;
  wrong += has<EditField>("NewUserEditField") ? 0 : 1;
  for (const char* button : {"NewUserButton", "LoginButton", "ExitButton", "ComponentButton", "WiringButton",
                             "DeleteVehicle", "ClearSlot", "VehicleButton", "GoButton", "NavBattle", "NavRace",
                             "NavSports", "NavMisc", "NavTutorial"}) {
    wrong += has<Button>(button) ? 0 : 1;
  }
  wrong += sliderRange("CDVolumeSlider", 0.0f, 100.0f, 1.0f) ? 0 : 1;
  wrong += sliderRange("FXVolumeSlider", 0.0f, 100.0f, 1.0f) ? 0 : 1;
  wrong += sliderRange("GammaSlider", 0.3f, 1.9f, 0.1f) ? 0 : 1;
  for (const char* caption : {"CDVolumeSliderCaption", "FXVolumeSliderCaption", "GammaSliderCaption"}) {
    wrong += has<Label>(caption) ? 0 : 1;
  }
  if (auto* field = dynamic_cast<EditField*>(ComponentTree::getInstance()->findComponent("NewUserEditField"))) {
    if (!field->isEditable() || !field->getText().empty()) std::printf("NewUserEditField not editable and empty\n");
    wrong += field->isEditable() && field->getText().empty() ? 0 : 1;
  }
  // The vehicle bin: 9 by 1 square cells.
  wrong += has<VehicleHoloBox>("vehicleHB") ? 0 : 1;
  if (auto* box = dynamic_cast<VehicleHoloBox*>(ComponentTree::getInstance()->findComponent("vehicleHB"))) {
    if (box->getWidth() != 9 * box->getHeight()) std::printf("vehicleHB %g x %g\n", box->getWidth(), box->getHeight());
    wrong += box->getWidth() == 9 * box->getHeight() ? 0 : 1;
  }
  wrong += has<DropdownList>("vehicleHBPickRow") ? 0 : 1;
  wrong += has<EditField>("VehicleName") ? 0 : 1;
  // Nothing chosen yet: the vehicle's fields read-only, its components and
  // wiring out of reach.
  ComponentTree* tree = ComponentTree::getInstance();
  auto* name = dynamic_cast<EditField*>(tree->findComponent("VehicleName"));
  auto* description = dynamic_cast<TextBoxUI*>(tree->findComponent("VehicleDescription"));
  ConsoleComponent* components = tree->findComponent("ComponentButton");
  ConsoleComponent* wiring = tree->findComponent("WiringButton");
  const bool locked = name != nullptr && !name->isEditable() && description != nullptr && !description->isEditable() &&
                      components != nullptr && !components->isEnabled() && wiring != nullptr && !wiring->isEnabled();
  if (!locked) std::printf("the vehicle screen starts editable\n");
  wrong += locked ? 0 : 1;
  // No scenario chosen yet: the ways to the vehicles and to a match are off.
  for (const char* button : {"VehicleButton", "GoButton"}) {
    ConsoleComponent* found = tree->findComponent(button);
    if (found == nullptr || found->isEnabled()) std::printf("%s is on before a scenario is chosen\n", button);
    wrong += found != nullptr && !found->isEnabled() ? 0 : 1;
  }
  wrong += has<TextBoxUI>("VehicleDescription") ? 0 : 1;
  wrong += has<EditField>("ScenarioName") ? 0 : 1;
  wrong += has<TextBoxUI>("ScenarioDescription") ? 0 : 1;
  for (const char* menu : {"BattleRadioMenu", "RaceRadioMenu", "SportsRadioMenu", "MiscRadioMenu", "TutorialRadioMenu"}) {
    wrong += has<RadioMenu>(menu) ? 0 : 1;
  }
  for (const char* label : {"ComponentVehicleNameLabel", "WiringVehicleNameLabel", "VehicleScenarioNameLabel",
                            "ComponentScenarioNameLabel", "CSSVehiclePointWeightAndLimitsLabel",
                            "WiringScenarioNameLabel", "WSVehiclePointWeightAndLimitsLabel"}) {
    wrong += has<Label>(label) ? 0 : 1;
  }
  // The team slots with their labels, in the mode the match maker
  // refreshes; the slots are match setup's, installed as start-up does.
  wrong += modeAt("VS", "Console/VehicleMode/VS/") ? 0 : 1;
  for (const int team : {1, 2}) {
    for (const int slot : {1, 2, 3}) {
      const std::string suffix = std::to_string(team) + "_" + std::to_string(slot);
      wrong += has<Label>(("VS_SlotName_" + suffix).c_str()) ? 0 : 1;
      wrong += has<Label>(("VS_SlotPointWeight_" + suffix).c_str()) ? 0 : 1;
      wrong += has<VehicleSlot>(("VS_Slot_" + suffix).c_str()) ? 0 : 1;
    }
    wrong += has<Label>(("VS_SlotTeamPoint_" + std::to_string(team)).c_str()) ? 0 : 1;
    wrong += has<Label>(("VS_SlotTeamWeight_" + std::to_string(team)).c_str()) ? 0 : 1;
  }
  wrong += ComponentTree::getInstance()->findComponent("VS_Slot_1_4") == nullptr ? 0 : 1;
  wrong += modeAt("TutorialScenarioMode", "Console/ScenarioMode/TutorialScenarioMode/") ? 0 : 1;
  // With every component of theirs in the layout, the scenario screen and
  // the point and weight labels' manager joined the console.
  if (ScenarioScreenManager::findInstance() == nullptr) std::printf("the scenario screen did not join\n");
  wrong += ScenarioScreenManager::findInstance() != nullptr ? 0 : 1;
  if (PointWeightManager::findInstance() == nullptr) std::printf("the point and weight manager did not join\n");
  wrong += PointWeightManager::findInstance() != nullptr ? 0 : 1;
  return wrong;
}

// A rectangle of the vehicle screen in GUI units, named for the report.
struct Area {
  std::string name;
  float x0, z0, x1, z1;
};

// A drop-down list takes its closed height: its open list lies over the
// screen's other parts on purpose. A wiring view draws its size centred on
// its position.
Area areaOf(const std::string& name) {
  ConsoleComponent* found = ComponentTree::getInstance()->findComponent(name);
  if (found == nullptr) return Area{name + " (missing)", 0, 0, 0, 0};
  const math::Point at = found->getPosition().point();
  const float width = found->getWidth();
  if (dynamic_cast<const WiringPIP*>(found) != nullptr) {
    const float height = found->getHeight();
    return Area{name, at.x - width / 2.0f, at.z - height / 2.0f, at.x + width / 2.0f, at.z + height / 2.0f};
  }
  const auto* list = dynamic_cast<const DropdownList*>(found);
  const float height = list != nullptr ? static_cast<float>(list->closedHeight()) : found->getHeight();
  return Area{name, at.x, at.z, at.x + width, at.z + height};
}

// The console model's screen at 800 x 600, in GUI units: what lies beyond
// it is drawn over the console's frame.
constexpr float kScreenX0 = 1100.0f, kScreenX1 = 6980.0f, kScreenZ1 = 5050.0f;

// The number of areas that overlap one another or leave the console's
// screen, each told.
bool strays(const Area& a) {
  if (a.x0 >= kScreenX0 && a.x1 <= kScreenX1 && a.z1 <= kScreenZ1) return false;
  std::printf("%s (%g, %g)-(%g, %g) leaves the screen\n", a.name.c_str(), a.x0, a.z0, a.x1, a.z1);
  return true;
}
int overlapsAndStrays(const std::vector<Area>& areas) {
  int wrong = 0;
  for (size_t i = 0; i < areas.size(); ++i) {
    const Area& a = areas[i];
    wrong += strays(a) ? 1 : 0;
    for (size_t j = i + 1; j < areas.size(); ++j) {
      const Area& b = areas[j];
      if (a.x0 < b.x1 && b.x0 < a.x1 && a.z0 < b.z1 && b.z0 < a.z1) {
        std::printf("%s (%g, %g)-(%g, %g) overlaps %s (%g, %g)-(%g, %g)\n", a.name.c_str(), a.x0, a.z0, a.x1, a.z1,
                    b.name.c_str(), b.x0, b.z0, b.x1, b.z1);
        ++wrong;
      }
    }
  }
  return wrong;
}

// The console's own buttons, on every screen: the navigation row, help and
// go.
void addConsoleButtons(std::vector<Area>& areas) {
  for (const char* name : {"NavLogin", "NavScenarios", "NavVehicles", "NavQuit", "NavHelp", "GoButton"}) {
    areas.push_back(areaOf(name));
  }
}

// The scenario screen: the chosen scenario's name, description and view,
// the way to the vehicles, the go and help buttons, the categories' buttons
// and their menus, which share one place (one category's shows at a time).
int scenarioScreenOverlaps() {
  std::vector<Area> areas;
  for (const char* name : {"ScenarioName", "ScenarioDescription", "ScenarioFlightPIP", "VehicleButton", "NavBattle",
                           "NavRace", "NavSports", "NavMisc", "NavTutorial"}) {
    areas.push_back(areaOf(name));
  }
  addConsoleButtons(areas);
  int wrong = 0;
  Area menus{"the category menus", kScreenX1, kScreenZ1, kScreenX0, 0.0f};
  for (const char* name : {"BattleRadioMenu", "RaceRadioMenu", "SportsRadioMenu", "MiscRadioMenu", "TutorialRadioMenu"}) {
    const Area menu = areaOf(name);
    wrong += strays(menu) ? 1 : 0;
    menus = Area{menus.name, std::min(menus.x0, menu.x0), std::min(menus.z0, menu.z0), std::max(menus.x1, menu.x1),
                 std::max(menus.z1, menu.z1)};
  }
  areas.push_back(menus);
  return wrong + overlapsAndStrays(areas);
}

// Whether the label's font holds the text in its box, measured with the
// font's widths as the label draws it. A vehicle name is fitted to its label
// when it is shown, as the point and weight manager shows it.
bool labelHolds(const std::string& label, const std::string& text, bool fitted = false) {
  auto* found = dynamic_cast<Label*>(ComponentTree::getInstance()->findComponent(label));
  if (found != nullptr && fitted) {
    found->setText(text);
    found->fitFontToText();
  }
  const float width =
      found == nullptr ? 0.0f : Alphabet::getInstance()->textWidth(static_cast<int>(text.size()), found->getFontSize());
  if (found != nullptr && width <= found->getWidth()) return true;
  std::printf("%s: \"%s\" is %g wide, more than its box\n", label.c_str(), text.c_str(), width);
  return false;
}

// The vehicle screen's lower half with the console's buttons: the screen's
// buttons, the bin and its row list, and each team slot with its frames
// (the highlight reaches 12 % of the tile and half a line beyond it), its
// arrows and its labels. The number of areas that overlap one another or
// leave the console's screen; label boxes must hold the texts they show in
// their own font.
int vehicleScreenOverlaps() {
  std::vector<Area> areas;
  for (const char* name : {"VehicleDescription", "ComponentButton", "WiringButton", "DeleteVehicle", "ClearSlot",
                           "vehicleHB", "vehicleHBPickRow"}) {
    areas.push_back(areaOf(name));
  }
  addConsoleButtons(areas);
  int wrong = 0;
  const auto textFits = [&wrong](const std::string& label, const std::string& text, bool fitted = false) {
    wrong += labelHolds(label, text, fitted) ? 0 : 1;
  };
  for (const int team : {1, 2}) {
    for (const int slot : {1, 2, 3}) {
      const std::string suffix = std::to_string(team) + "_" + std::to_string(slot);
      const Area whole = areaOf("VS_Slot_" + suffix);
      const float w = ContainedVehicleSlot::kWidth;
      const float h = ContainedVehicleSlot::kHeight;
      const float x = whole.x0 + (whole.x1 - whole.x0 - w) * 0.5f;
      const float bx = 0.12f * w + ContainedVehicleSlot::kLineWidth;
      const float bz = 0.12f * h + ContainedVehicleSlot::kLineWidth;
      areas.push_back(Area{"frame " + suffix, x - bx, whole.z0 - bz, x + w + bx, whole.z0 + h + bz});
      // The arrows: squares of half the slot's height, 60 % down, at its ends.
      const float side = (whole.z1 - whole.z0) * 0.5f;
      const float top = whole.z0 + (whole.z1 - whole.z0) * 0.6f;
      areas.push_back(Area{"prev " + suffix, whole.x0, top, whole.x0 + side, top + side});
      areas.push_back(Area{"next " + suffix, whole.x1 - side, top, whole.x1, top + side});
      areas.push_back(areaOf("VS_SlotName_" + suffix));
      areas.push_back(areaOf("VS_SlotPointWeight_" + suffix));
      // The longest name a vehicle may have.
      textFits("VS_SlotName_" + suffix, std::string(kMaxVehicleNameLength, 'W'), true);
      textFits("VS_SlotPointWeight_" + suffix, "P:75 W:1600");
    }
    areas.push_back(areaOf("VS_SlotTeamPoint_" + std::to_string(team)));
    areas.push_back(areaOf("VS_SlotTeamWeight_" + std::to_string(team)));
    textFits("VS_SlotTeamPoint_" + std::to_string(team), "Points: 200/200");
    textFits("VS_SlotTeamWeight_" + std::to_string(team), "Weight: 5000/5000");
  }
  return wrong + overlapsAndStrays(areas);
}

// The vehicle preview has no box of its own: it covers the chassis it
// shows. The area of every shipped chassis ("models/vehicles"), together.
Area previewArea() {
  auto* preview = dynamic_cast<VehiclePreview*>(ComponentTree::getInstance()->findComponent("VehiclePreview"));
  Area all{"the vehicle preview", kScreenX1, kScreenZ1, kScreenX0, 0.0f};
  int shown = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("models/vehicles", error)) {
    if (preview == nullptr || entry.path().extension() != ".cob") continue;
    const std::string name = "models/vehicles/" + entry.path().filename().string();
    graphics::Structure* chassis = StructureBank::getInstance()->getStructure(name);
    if (chassis == nullptr) {
      std::printf("the chassis %s does not load\n", name.c_str());
      continue;
    }
    const VehiclePreview::Area a = preview->areaOf(*chassis);
    all = Area{all.name, std::min(all.x0, a.x0), std::min(all.z0, a.z0), std::max(all.x1, a.x1), std::max(all.z1, a.z1)};
    ++shown;
  }
  if (shown == 0) return Area{"the vehicle preview (no chassis)", 0, 0, 0, 0};
  std::printf("%s covers (%g, %g)-(%g, %g) with %d chassis\n", all.name.c_str(), all.x0, all.z0, all.x1, all.z1,
              shown);
  return all;
}

// The component screen: the chosen component's name, description, totals
// and remove button, the vehicle preview, the bin and its row list, and the
// console's buttons.
int componentScreenOverlaps() {
  std::vector<Area> areas;
  for (const char* name : {"ComponentVehicleNameLabel", "ComponentScenarioNameLabel",
                           "CSSVehiclePointWeightAndLimitsLabel", "PhysCompName", "CSSNameDescPointsAndWeightLabel",
                           "PhysCompDescription", "DeleteComponent", "physHB", "physHBPickRow"}) {
    areas.push_back(areaOf(name));
  }
  areas.push_back(previewArea());
  addConsoleButtons(areas);
  return overlapsAndStrays(areas);
}

// The wiring screen: the panel, its mode, its two views, the bin and its
// row list, the console's buttons, and the inspector, whose parts share its place (it shows a
// brick's description, the property rows or the chosen wire's settings):
// each part on the screen, the inspector as a whole beside the others.
int wiringScreenOverlaps() {
  std::vector<Area> areas;
  for (const char* name : {"WiringVehicleNameLabel", "WiringScenarioNameLabel", "WSVehiclePointWeightAndLimitsLabel",
                           "WiringPanel", "WiringPanelMode", "WiringComponentPIP", "WiringVehiclePIP", "logHB",
                           "logHBPickRow"}) {
    areas.push_back(areaOf(name));
  }
  addConsoleButtons(areas);
  std::vector<std::string> parts = {
      "WSNameDescPointsAndWeightLabel", "HBWiringNameEditBox", "HBWiringDescTextBox", "InspectorWiringNameEditField",
      "InspectorWireEventLabel", "InspectorWireDestLabel", "InspectorWireDestEffectLabel", "InspectorWireSourceLabel",
      "InspectorWireSourcePropertyLabel", "InspectorWireSourceValueLabel", "InspectorWireSourceToLabel",
      "InspectorWireSourceSourceLabel", "InspectorWireColorLabel", "InspectorWireDestName", "InspectorWireSourceName",
      "InspectorWireEventName", "InspectorWireDestPropertyName", "InspectorWireSourcePropertyName",
      "InspectorWireColor", "InspectorWireOrnament", "InspectorWireSourcePropertyButton",
      "InspectorWireSourceValueButton", "InspectorWireSourceValueVCSlider"};
  for (int row = 1; row <= 6; ++row) {
    const std::string prefix = "InspectorPropertySlot" + std::to_string(row);
    for (const char* part : {"Ornament", "NameField", "VCSlider", "VCRange", "EditField", "VCColor"}) {
      parts.push_back(prefix + part);
    }
  }
  int wrong = 0;
  Area inspector{"the inspector", kScreenX1, kScreenZ1, kScreenX0, 0.0f};
  for (const std::string& name : parts) {
    const Area part = areaOf(name);
    wrong += strays(part) ? 1 : 0;
    inspector = Area{inspector.name, std::min(inspector.x0, part.x0), std::min(inspector.z0, part.z0),
                     std::max(inspector.x1, part.x1), std::max(inspector.z1, part.z1)};
  }
  areas.push_back(inspector);
  // The wire's effect caption holds both of its words beside its list.
  XMsg::loadMessages();
  for (const char* key : {"ACTIVATE_LABEL", "SET_LABEL"}) {
    wrong += labelHolds("InspectorWireDestEffectLabel", XMsg(key).str()) ? 0 : 1;
  }
  // A slider writes its value above itself (in the medium font, as tall
  // as 200 GUI units in the smallest window): the first row's stays clear
  // of the name field above the rows.
  constexpr float kSliderValueHeight = 200.0f;
  const Area nameField = areaOf("InspectorWiringNameEditField");
  const Area firstSlider = areaOf("InspectorPropertySlot1VCSlider");
  if (firstSlider.z0 - kSliderValueHeight < nameField.z1) {
    std::printf("the first row's slider value reaches up to %g, into the name field (down to %g)\n",
                firstSlider.z0 - kSliderValueHeight, nameField.z1);
    ++wrong;
  }
  const Area caption = areaOf("InspectorWireDestEffectLabel");
  const Area list = areaOf("InspectorWireDestPropertyName");
  if (caption.x1 > list.x0) std::printf("the effect caption reaches into its list\n");
  wrong += caption.x1 <= list.x0 ? 0 : 1;
  return wrong + overlapsAndStrays(areas);
}

// The component and wiring screens and the four picture-in-picture views:
// the number of things missing or not as the screens need them.
int componentAndWiringNames() {
  int wrong = 0;
  wrong += has<PhysicalHoloBox>("physHB") ? 0 : 1;
  wrong += has<LogicalHoloBox>("logHB") ? 0 : 1;
  for (const char* list : {"physHBPickRow", "logHBPickRow", "InspectorWireEventName", "InspectorWireDestPropertyName",
                           "InspectorWireSourcePropertyName"}) {
    wrong += has<DropdownList>(list) ? 0 : 1;
  }
  for (const char* field : {"PhysCompName", "HBWiringNameEditBox", "InspectorWiringNameEditField",
                            "InspectorWireDestName", "InspectorWireSourceName"}) {
    wrong += has<EditField>(field) ? 0 : 1;
  }
  for (const char* box : {"PhysCompDescription", "HBWiringDescTextBox"}) wrong += has<TextBoxUI>(box) ? 0 : 1;
  for (const char* label :
       {"CSSNameDescPointsAndWeightLabel", "WSNameDescPointsAndWeightLabel", "InspectorWireEventLabel",
        "InspectorWireDestLabel", "InspectorWireDestEffectLabel", "InspectorWireSourceLabel",
        "InspectorWireSourcePropertyLabel", "InspectorWireSourceValueLabel", "InspectorWireSourceToLabel",
        "InspectorWireSourceSourceLabel", "InspectorWireColorLabel"}) {
    wrong += has<Label>(label) ? 0 : 1;
  }
  wrong += has<Button>("DeleteComponent") ? 0 : 1;
  wrong += has<VehiclePreview>("VehiclePreview") ? 0 : 1;
  wrong += has<WiringPanel>("WiringPanel") ? 0 : 1;
  wrong += has<vcColor>("WiringPanelMode") ? 0 : 1;
  wrong += has<vcColor>("InspectorWireColor") ? 0 : 1;
  wrong += has<Ornamentation>("InspectorWireOrnament") ? 0 : 1;
  for (const char* button : {"InspectorWireSourcePropertyButton", "InspectorWireSourceValueButton"}) {
    wrong += has<vcButton>(button) ? 0 : 1;
  }
  // Six rows and the wire's value editor, every part of its kind.
  for (int row = 0; row <= 6; ++row) {
    const std::string prefix = row == 0 ? "InspectorWireSourceValue" : "InspectorPropertySlot" + std::to_string(row);
    if (row > 0) {
      wrong += has<EditField>((prefix + "NameField").c_str()) ? 0 : 1;
      wrong += has<Ornamentation>((prefix + "Ornament").c_str()) ? 0 : 1;
    }
    wrong += has<vcAngle>((prefix + "VCAngle").c_str()) ? 0 : 1;
    wrong += has<vcRange>((prefix + "VCRange").c_str()) ? 0 : 1;
    wrong += has<vcSlider>((prefix + "VCSlider").c_str()) ? 0 : 1;
    wrong += has<EditField>((prefix + "EditField").c_str()) ? 0 : 1;
    wrong += has<vcButton>((prefix + "VCButton").c_str()) ? 0 : 1;
    wrong += has<vcColor>((prefix + "VCColor").c_str()) ? 0 : 1;
  }
  wrong += ComponentTree::getInstance()->findComponent("InspectorPropertySlot7NameField") == nullptr ? 0 : 1;
  wrong += has<ComponentPIP>("WiringComponentPIP") ? 0 : 1;
  wrong += has<WiringPIP>("WiringVehiclePIP") ? 0 : 1;
  wrong += has<VehiclePIP>("VehicleChassisPIP") ? 0 : 1;
  wrong += has<ScenarioPIP>("ScenarioFlightPIP") ? 0 : 1;
  // Both screens were made and bound with the console.
  if (!ComponentScreenManager::exists() || !WiringScreenManager::exists()) std::printf("screens not made\n");
  wrong += ComponentScreenManager::exists() && WiringScreenManager::exists() ? 0 : 1;
  if (WiringScreenManager::exists() && WiringScreenManager::getInstance()->getSlots().size() != 6) {
    std::printf("wiring rows %zu\n", WiringScreenManager::getInstance()->getSlots().size());
    ++wrong;
  }
  return wrong;
}

// The names of every brick the holo box holds, in name order, on one line
// of the output: "<box> bricks: a b c".
void printBricks(const char* name) {
  auto* box = dynamic_cast<HoloBox*>(ComponentTree::getInstance()->findComponent(name));
  std::set<std::string> bricks;
  if (box != nullptr) {
    for (const auto& row : box->getRows()) {
      for (const RCPtr<HoloBrick>& brick : row.second) bricks.insert(brick->getName());
    }
  }
  std::string line = std::string(name) + " bricks:";
  for (const std::string& brick : bricks) line += " " + brick;
  std::printf("%s\n", line.c_str());
}

// Takes every event it is offered, ahead of the screens, and keeps it.
class ClickKeeper : public event::EventHandler {
public:
  bool handleEvent(Event& event) override {
    events.push_back(event);
    return true;
  }
  std::vector<Event> events;
};

// The buttons that only queue an event for a screen or the game to act on:
// the number of them whose click queues no such event.
int clickEvents() {
  ClickKeeper keeper;
  EventDispatcher::addHandler(&keeper, EventDispatcher::kPrioritySound);
  while (EventDispatcher::processQueue()) {
  }
  int wrong = 0;
  const std::pair<const char*, int> clicks[] = {{"DeleteComponent", EvComponentDeleteComponent},
                                                {"DeleteVehicle", EvDoDeleteUserVehicle},
                                                {"ClearSlot", EvDoClearVehicleSlot},
                                                {"EndGameLayoutBackToScenarioButton", EvScenarioReturnToConsoleEnd}};
  for (const auto& [button, type] : clicks) {
    keeper.events.clear();
    if (ConsoleComponent* found = ComponentTree::getInstance()->findComponent(button))
      found->getBindings().runWatchBindings("MajorChange");
    while (EventDispatcher::processQueue()) {
    }
    const bool queued = std::any_of(keeper.events.begin(), keeper.events.end(),
                                    [type = type](const Event& event) { return event.type == type; });
    if (!queued) std::printf("a click on %s queues no event %d\n", button, type);
    wrong += queued ? 0 : 1;
  }
  EventDispatcher::removeHandler(&keeper);
  return wrong;
}

// The console's drop-down lists that would open to no list at all (an open
// height no more than the closed row's): the number of them.
int closedLists() {
  int wrong = 0;
  for (const char* name : {"UserList", "vehicleHBPickRow", "physHBPickRow", "logHBPickRow", "InspectorWireEventName",
                           "InspectorWireDestPropertyName", "InspectorWireSourcePropertyName"}) {
    auto* list = dynamic_cast<DropdownList*>(ComponentTree::getInstance()->findComponent(name));
    if (list == nullptr || list->openHeight() > list->closedHeight()) continue;
    std::printf("%s opens %d high, its row is %d\n", name, list->openHeight(), list->closedHeight());
    ++wrong;
  }
  return wrong;
}

// The console's drop-down lists whose open list would run below the
// console's screen (its bins end 5050 GUI units down): the number of them.
int listsPastTheScreen() {
  constexpr float kScreenBottom = 5050.0f;
  int wrong = 0;
  for (const char* name : {"UserList", "vehicleHBPickRow", "physHBPickRow", "logHBPickRow", "InspectorWireEventName",
                           "InspectorWireDestPropertyName", "InspectorWireSourcePropertyName"}) {
    auto* list = dynamic_cast<DropdownList*>(ComponentTree::getInstance()->findComponent(name));
    if (list == nullptr) continue;
    const float bottom = list->getPosition().point().z + static_cast<float>(list->openHeight());
    if (bottom <= kScreenBottom) continue;
    std::printf("%s opens down to %g, below the screen\n", name, bottom);
    ++wrong;
  }
  return wrong;
}

// The shell of the smallest window the game opens.
class SmallWindow : public graphics::EngineHost {
public:
  int getWindowWidth() const override { return 640; }
  int getWindowHeight() const override { return 480; }
  void printGLErrors(const std::string&) override {}
  void logMessage(const std::string&) override {}
  void* getProcAddress(const char*) override { return nullptr; }
};

// The help page's text takes the largest font whose rows fit its box's
// height, as the console's screens do: 1 when it takes a smaller one.
int helpFont() {
  auto* text = dynamic_cast<TextBoxUI*>(ComponentTree::getInstance()->findComponent("HelpLayoutTextField"));
  if (text == nullptr) return 1;
  const int wanted = gui::windowHeight() >= 600 ? Alphabet::kLarge : Alphabet::kMedium;
  if (text->getFontSize() == wanted) return 0;
  std::printf("help text in font %d, not %d\n", text->getFontSize(), wanted);
  return 1;
}

// Runs the console's layout loading in the game folder; the number of
// things that were not as the game-flow screens need them.
int loadAndCount(const std::string& game) {
  // The game runs from its folder.
  if (chdir(game.c_str()) != 0) return 100;
  setenv("QUINTAVER_DATA", game.c_str(), 1);
  vesk_initpaths("quintaver");
  registerDebugFlags();  // as start-up enters them: the GUI reads them
  PackedFileReader::install();
  SystemClassRegistry::install(&SystemObject::getInstance());
  ErrorLog::setSuspendFunction(&countSuspend);
  GuiLayoutBuilder::install();
  HoloBoxCreators::install();
  ScreenViewCreators::install();
  construction::install();
  installMatchSetup();
  ConsoleScreenManagers::openConsole();
  int wrong = 0;
  for (const char* root : {"CountdownLayout", "InGameLayout", "EndGameLayout"}) wrong += hiddenRoot(root) ? 0 : 1;
  wrong += has<vcButton>("CountdownButton") ? 0 : 1;
  wrong += has<TextBoxUI>("InGameScenarioMessageText") ? 0 : 1;
  wrong += has<TextBoxUI>("EndGameScenarioMessageText") ? 0 : 1;
  wrong += has<vcButton>("EndGameWinLoseTieButton") ? 0 : 1;
  for (const char* button :
       {"EndGameLayoutReplayButton", "EndGameLayoutRestartButton", "EndGameLayoutBackToScenarioButton"}) {
    wrong += has<Button>(button) ? 0 : 1;
  }
  // The console's own screen: every component and mode the screens bind,
  // with its class.
  wrong += has<Ornamentation>("ConsoleBackdrop") ? 0 : 1;
  wrong += has<Label>("ConsoleTitle") ? 0 : 1;
  wrong += has<CommandConsole>("CommandConsole") ? 0 : 1;
  wrong += has<LoadingIndicator>("LoadingIndicator") ? 0 : 1;
  for (const char* button : {"NavLogin", "NavScenarios", "NavVehicles", "NavQuit", "Resume", "Quit"}) {
    wrong += has<Button>(button) ? 0 : 1;
  }
  for (const char* title :
       {"OptionsQuitTitle", "ScenarioModeTitle", "VehicleModeTitle", "ComponentModeTitle", "WiringModeTitle"}) {
    wrong += has<Label>(title) ? 0 : 1;
  }
  ScreenRegion* console = ComponentTree::getInstance()->regionWithName("ConsoleLayout");
  std::string path;
  for (const char* mode : {"OptionsQuit", "ScenarioMode", "VehicleMode", "ComponentMode", "WiringMode",
                           "BattleScenarioMode", "RaceScenarioMode", "SportsScenarioMode", "MiscScenarioMode",
                           "TutorialScenarioMode"}) {
    path.clear();
    const bool found = console != nullptr && console->findModePath(mode, path);
    if (!found) std::printf("mode missing: %s\n", mode);
    wrong += found ? 0 : 1;
  }
  if (console != nullptr && console->findModePath("BattleScenarioMode", path = std::string())) {
    if (path != "Console/ScenarioMode/BattleScenarioMode/") std::printf("mode path %s\n", path.c_str());
    wrong += path == "Console/ScenarioMode/BattleScenarioMode/" ? 0 : 1;
  }
  // The built-ins take their arguments in order: the count's button as the
  // layout places it, with the four states 0 to 3 and a picture for each.
  if (auto* count = dynamic_cast<vcButton*>(ComponentTree::getInstance()->findComponent("CountdownButton"))) {
    const math::Point at = count->getPosition().point();
    const bool placed = at.x == 3500 && at.z == 2500 && count->getWidth() == 1000 && count->getHeight() == 1000;
    const bool states = count->getMin() == 0 && count->getMax() == 3 && count->stateTexture(3) != nullptr;
    if (!placed || !states) std::printf("CountdownButton at (%g, %g) size %g x %g\n", at.x, at.z, count->getWidth(), count->getHeight());
    wrong += placed && states ? 0 : 1;
  }
  wrong += loginOptionsAndVehicleNames();
  wrong += componentAndWiringNames();
  wrong += scenarioScreenOverlaps();
  wrong += vehicleScreenOverlaps();
  wrong += componentScreenOverlaps();
  wrong += wiringScreenOverlaps();
  wrong += closedLists();
  wrong += listsPastTheScreen();
  wrong += clickEvents();
  wrong += helpFont();
  printBricks("physHB");
  std::printf("suspends %d\n", sSuspends);
  return wrong;
}

}  // namespace

TEST(GameFlowLayouts, TheConsoleBuildsTheCountdownInGameAndEndGameScreensHiddenAtStartUp) {
  const std::string game = qvtest::gameFolderCopy(qvtest::gameDir(), {});
  const qvtest::ChildResult child = qvtest::runInChild([&] { return loadAndCount(game); });
  ASSERT_TRUE(child.exited) << child.err;
  EXPECT_EQ(child.status, 0) << child.out << child.err;
  EXPECT_NE(child.out.find("suspends 0"), std::string::npos) << child.out << child.err;
  // The component screen was checked with the preview's chassis.
  EXPECT_NE(child.out.find("the vehicle preview covers ("), std::string::npos) << child.out;
  // The physical bin holds the four components a player places; the rocket
  // and the launchers' shared data beside them in the folder are passed by
  // without a load being tried and reported as failed.
  EXPECT_NE(child.out.find("physHB bricks: PhysicalBrick.DriveUnit PhysicalBrick.RadarScanner "
                           "PhysicalBrick.RocketLauncher PhysicalBrick.SteeringUnit\n"),
            std::string::npos)
      << child.out;
  for (const char* line : {"system object not found", "couldn't instantiate object"}) {
    EXPECT_EQ(child.err.find(line), std::string::npos) << child.err;
  }
}

TEST(GameFlowLayouts, ALayoutThatDoesNotLoadIsReportedAndTheOthersStillRun) {
  const std::string game = qvtest::gameFolderCopy(qvtest::gameDir(), {});
  // The layouts' base class is never run, whatever its name's case: a file
  // named as it but for the case is skipped too.
  qvtest::writeFile(game + "/layouts/CONSOLELAYOUT.vmf", "not a class");
  qvtest::writeFile(game + "/layouts/Broken.vmf", "not a class either");
  const qvtest::ChildResult child = qvtest::runInChild([&] { return loadAndCount(game); });
  ASSERT_TRUE(child.exited) << child.err;
  EXPECT_EQ(child.status, 0) << child.out << child.err;
  EXPECT_NE(child.out.find("suspends 1"), std::string::npos) << child.out << child.err;
  EXPECT_NE(child.err.find("Console::loadFromBSLICE(): Couldn't load layout from layouts/Broken.vmf."),
            std::string::npos)
      << child.err;
  EXPECT_EQ(child.err.find("CONSOLELAYOUT.vmf"), std::string::npos) << child.err;
}

// The smallest window the game opens (the fallback and the smallest of the
// standard modes): every text of every screen still has a font that fits its
// box, so the log stays free of the fitting complaint.
TEST(GameFlowLayouts, EveryTextFitsItsBoxInTheSmallestWindow) {
  const std::string game = qvtest::gameFolderCopy(qvtest::gameDir(), {});
  const qvtest::ChildResult child = qvtest::runInChild([&] {
    static SmallWindow window;
    graphics::EngineHost::install(&window);
    loadAndCount(game);
    return 0;
  });
  ASSERT_TRUE(child.exited) << child.err;
  std::set<std::string> complaints;
  std::istringstream lines(child.err);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("can't put") != std::string::npos) complaints.insert(line);
  }
  for (const std::string& line : complaints) ADD_FAILURE() << line;
}
