#ifndef QV_SYSTEM_LAYOUTHOST_H
#define QV_SYSTEM_LAYOUTHOST_H

#include "util/Color.h"
#include "util/HostSlot.h"

#include <string>
#include <vector>

struct Event;

// What the layout built-ins need of the GUI: a builder that keeps a cursor
// into the component tree (the current region, its current mode and a
// translation, with a stack for each) and adds components there, and the
// bindings, mode switches and help of the components that exist. One
// operation per built-in, taking the arguments the built-in popped, most of
// them in the built-in's own order and types (SystemLayout::forward). The
// console installs the one on the real component tree; tests install a
// recording fake. With none installed the layout built-ins log one line and
// push their neutral value.
//
// Positions and sizes are GUI units relative to the current translation;
// the second coordinate is the GUI's vertical one.
class LayoutHost : public util::HostSlot<LayoutHost> {
public:
  struct Box {
    float x = 0;
    float z = 0;
    float width = 0;
    float height = 0;
  };
  // The five numbers of the sliders, angles and ranges.
  struct ValueRange {
    float minVal = 0;
    float maxVal = 0;
    float startVal = 0;
    float incVal = 0;
    float snapValue = 0;
  };
  enum class HoloBoxKind { Vehicle, Physical, Logical };

  virtual ~LayoutHost();

  // Roots, regions and translations. A refused or failed step leaves the
  // cursor as it was.
  // Whether the tree has a root of the name.
  virtual bool hasRoot(const std::string& rootName) const = 0;
  // A new root (a mouse root or not) becomes current and active; false
  // when the name is taken or the tree refuses it. Either way the cursor
  // moves to the tree's current root and the translation is cleared.
  virtual bool createRoot(const std::string& rootName, bool mouseRoot) = 0;
  virtual void finalizeRoot() = 0;
  virtual bool setRootActiveState(const std::string& rootName, bool active) = 0;
  virtual void setRegionMode(const std::string& modeName) = 0;
  virtual void pushScreenRegion() = 0;
  virtual void popScreenRegion() = 0;
  virtual void pushTranslation() = 0;
  virtual void popTranslation() = 0;
  virtual void loadIdentityTranslation() = 0;
  virtual void translate(int x, int z) = 0;
  virtual void prepareForDisplay() = 0;

  // Components added to the current mode at the translation.
  virtual void createTestRectangle(const std::string& name, const Box& box) = 0;
  virtual void createDumbText(const std::string& name, const Box& box, const std::string& text) = 0;
  virtual void createLabel(const std::string& name, const Box& box, const std::string& text, int alignment,
                           Color color) = 0;
  virtual void createDropdown(const std::string& name, const Box& box, int btnWidth, int btnHeight, int columns,
                              int rows) = 0;
  virtual void createEditField(const std::string& name, const Box& box, int columns, const std::string& text,
                               bool editable, bool drawBorder) = 0;
  virtual void createTextBox(const std::string& name, const Box& box, int columns, int rows, const std::string& text,
                             bool editable, bool wordWrap) = 0;
  virtual void createRadioMenu(const std::string& name, const Box& box, int columns, int rows) = 0;
  virtual void addRadioMenuItem(const std::string& name, const std::string& key, const std::string& item) = 0;
  virtual void createButton(const std::string& name, const Box& box, const std::string& text, int alignment,
                            Color color) = 0;
  virtual void createVCSlider(const std::string& name, const Box& box, const ValueRange& range) = 0;
  virtual void createVCScrollBar(const std::string& name, bool vertical, const Box& box) = 0;
  virtual void createVCAngle(const std::string& name, const Box& box, bool wraps, const ValueRange& range) = 0;
  virtual void createVCRange(const std::string& name, const Box& box, const ValueRange& range) = 0;
  // One texture name per state, from minVal up.
  virtual void createVCButton(const std::string& name, const Box& box, bool wraps, int minVal, int maxVal,
                              int startVal, int incVal, const std::vector<std::string>& textures, Color color) = 0;
  virtual void createVCColor(const std::string& name, const Box& box, int nColors, Color color) = 0;
  virtual void createHolobox(const std::string& name, const Box& box, HoloBoxKind kind) = 0;
  // The slot of the team at the point given to the built-in.
  virtual void createVehicleSlot(const std::string& name, const std::string& type, int team, int slot, float x,
                                 float z) = 0;
  // The whole area of the console; the component's own box is its strip.
  virtual void createCommandConsole(const std::string& name, const Box& area, int btnWidth, int btnHeight,
                                    int columns, int rows) = 0;
  virtual void createWiringPanel(const std::string& name, const Box& box) = 0;
  virtual void createVehiclePreview(const std::string& name, int x, int z, int scaling) = 0;
  virtual void createVehiclePIP(const std::string& name, const Box& box) = 0;
  virtual void createComponentPIP(const std::string& name, const std::string& wiringPanelName, const Box& box) = 0;
  // The area given to the built-in; the component is placed at its centre.
  virtual void createWiringPIP(const std::string& name, const std::string& vehiclePreview, int x, int z, int sizeX,
                               int sizeZ, float scaling) = 0;
  virtual void createScenarioPIP(const std::string& name, const Box& box) = 0;
  virtual void createLoadingIndicator(const std::string& name, const Box& box, Color background, Color bright,
                                      Color dark) = 0;
  virtual void createOrnamentation(const std::string& name, const Box& box) = 0;
  virtual void addLineToOrnamentation(const std::string& name, float x0, float z0, float x1, float z1, float width,
                                      Color color) = 0;
  // An empty texture name draws the rectangle untextured.
  virtual void addRectToOrnamentation(const std::string& name, float x0, float z0, float x1, float z1, Color color,
                                      const std::string& textureName, float scaleX, float scaleZ) = 0;

  // Bindings, modes and help of existing components (found in every root).
  virtual bool hasComponent(const std::string& name) = 0;
  // The prepared event is queued whenever the trigger type reaches the
  // component (before or after its own handling).
  virtual void bindPreEvent(const std::string& name, int trigger, const Event& event) = 0;
  virtual void bindPostEvent(const std::string& name, int trigger, const Event& event) = 0;
  virtual void bindModeEvent(const std::string& modeName, const Event& event) = 0;
  virtual void bindWatchEvent(const std::string& name, const std::string& sourceEventName, const Event& event) = 0;
  virtual void setDisabledState(const std::string& name) = 0;
  virtual void setConsoleMode(const std::string& modeName) = 0;
  virtual void setConsoleModeInactive(const std::string& modeName) = 0;
  // False when there is no such component.
  virtual bool bindHelp(const std::string& name, const std::string& quickHelp) = 0;
};

#endif
