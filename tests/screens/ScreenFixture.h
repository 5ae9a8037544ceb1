/*
 * Builds the named controls that the screen tests put into a region mode, and a vehicle preview
 * that notes its draws instead of rendering. The builders all go through addNamed, which names a
 * new control, makes it opaque and hands it to the mode. A row is a name field and an ornament
 * around the value controls of addValueEditor, and addWireInspector uses the same helper for the
 * wire's source value. The names are the link to the tests: a control is looked up in the
 * component tree by its full string, so a changed prefix or part leaves the lookup without it.
 */
#ifndef QV_TESTS_SCREENS_SCREENFIXTURE_H
#define QV_TESTS_SCREENS_SCREENFIXTURE_H

#include "construction/VehiclePreview.h"
#include "gui/DropdownList.h"
#include "gui/EditField.h"
#include "gui/Label.h"
#include "gui/Ornamentation.h"
#include "gui/RegionMode.h"
#include "gui/TextBoxUI.h"
#include "gui/vcAngle.h"
#include "gui/vcButton.h"
#include "gui/vcColor.h"
#include "gui/vcRange.h"
#include "gui/vcSlider.h"
#include "util/RCPtr.h"

#include <set>
#include <string>

namespace qvtest {

// The vehicle preview, noting its settings at each draw and each drawing of
// the placed components (both in place of drawing).
class RecordingPreview : public VehiclePreview {
public:
  RecordingPreview() : VehiclePreview(1.0f) {}
  void drawSelf() override {
    // The settings are copied during the draw and overwritten by the next one, so a test may
    // change the preview afterwards and still read what the latest draw used.
    ++draws;
    drawnZoom = getZoom();
    drawnCenterX = getViewCenterX();
    drawnCenterY = getViewCenterY();
    drawnGrid = getShowGrid();
    drawnAt = getPosition().point();
    drawnAlpha = getAlpha();
  }
  void drawPhysicalComponents(float) override { ++physicalDraws; }

  int draws = 0;
  int physicalDraws = 0;
  float drawnZoom = 0.0f;
  float drawnCenterX = 0.0f;
  float drawnCenterY = 0.0f;
  // Starts true, so an expectation that the grid was off cannot pass before a draw has happened.
  bool drawnGrid = true;
  math::Point drawnAt;
  float drawnAlpha = 0.0f;
};

template <class T>
T* addNamed(RegionMode& mode, T* component, const std::string& name) {
  // The component must come from new, since the mode is given a counted reference to it. The
  // returned plain pointer keeps nothing alive.
  component->setName(name);
  component->setAlpha(1.0f);
  mode.addComponent(RCPtr<ConsoleComponent>(component));
  return component;
}

// The six value controls of a row or of the wire's value editor, named
// prefix + part; parts in `skip` are left out.
inline void addValueEditor(RegionMode& mode, const std::string& prefix, const std::set<std::string>& skip = {}) {
  // Entries of `skip` are compared with prefix + part: "InspectorPropertySlot2VCSlider" leaves out
  // row 2's slider, while a bare "VCSlider" matches nothing.
  auto wanted = [&](const char* part) { return skip.count(prefix + part) == 0; };
  if (wanted("VCAngle")) addNamed(mode, new vcAngle(true, 0, 359, 0, 1, 1), prefix + "VCAngle");
  if (wanted("VCRange")) addNamed(mode, new vcRange(0, 360, 0, 1, 1), prefix + "VCRange");
  if (wanted("VCSlider")) addNamed(mode, new vcSlider(0, 100, 0, 1, 1), prefix + "VCSlider");
  if (wanted("EditField")) addNamed(mode, new EditField(1350, 220, 16, "", true), prefix + "EditField");
  if (wanted("VCButton")) addNamed(mode, new vcButton(true, 0, 1, 0, 1), prefix + "VCButton");
  if (wanted("VCColor")) addNamed(mode, new vcColor(16), prefix + "VCColor");
}

// Row i of the inspector, "InspectorPropertySlot<i>" + part; parts (full
// names) in `skip` are left out.
inline void addInspectorRow(RegionMode& mode, int i, const std::set<std::string>& skip = {}) {
  const std::string row = "InspectorPropertySlot" + std::to_string(i);
  if (!skip.count(row + "NameField")) addNamed(mode, new EditField(1300, 220, 14, "", false), row + "NameField");
  // The set goes on unchanged, because addValueEditor tests full names too.
  addValueEditor(mode, row, skip);
  if (!skip.count(row + "Ornament")) addNamed(mode, new Ornamentation, row + "Ornament");
}

// Everything of the wiring screen but the holo box, its pick row, the
// panel and the rows.
inline void addWireInspector(RegionMode& mode) {
  const Color green(0, 255, 0);
  addNamed(mode, new vcColor(16), "WiringPanelMode");
  for (const char* label :
       {"WSNameDescPointsAndWeightLabel", "InspectorWireEventLabel", "InspectorWireDestLabel",
        "InspectorWireDestEffectLabel", "InspectorWireSourceLabel", "InspectorWireSourcePropertyLabel",
        "InspectorWireSourceValueLabel", "InspectorWireSourceToLabel", "InspectorWireSourceSourceLabel",
        "InspectorWireColorLabel"}) {
    addNamed(mode, new Label("", 5, green), label);
  }
  addNamed(mode, new EditField(2700, 250, 24, "", false), "HBWiringNameEditBox");
  addNamed(mode, new TextBoxUI(2700, 1300, 36, 8, "", false, true), "HBWiringDescTextBox");
  addNamed(mode, new EditField(2700, 250, 24, "", true), "InspectorWiringNameEditField");
  addNamed(mode, new EditField(2050, 220, 22, "", false), "InspectorWireDestName");
  addNamed(mode, new EditField(2050, 220, 22, "", false), "InspectorWireSourceName");
  for (const char* list : {"InspectorWireEventName", "InspectorWireDestPropertyName", "InspectorWireSourcePropertyName"}) {
    addNamed(mode, new DropdownList(2050, 220, 220, 220, 22, 6), list);
  }
  addNamed(mode, new vcColor(16), "InspectorWireColor");
  // No skip set, so all six controls are made. Their parts differ from "Label" and "Button", so
  // the label and button sharing this prefix keep names of their own.
  addValueEditor(mode, "InspectorWireSourceValue");
  addNamed(mode, new Ornamentation, "InspectorWireOrnament");
  addNamed(mode, new vcButton(true, 0, 1, 0, 1), "InspectorWireSourcePropertyButton");
  addNamed(mode, new vcButton(true, 0, 1, 0, 1), "InspectorWireSourceValueButton");
}

}  // namespace qvtest

#endif
