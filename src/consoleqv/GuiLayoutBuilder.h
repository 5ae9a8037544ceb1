#ifndef QV_CONSOLEQV_GUILAYOUTBUILDER_H
#define QV_CONSOLEQV_GUILAYOUTBUILDER_H

#include "gui/RegionMode.h"
#include "gui/ScreenRegion.h"
#include "system/LayoutHost.h"
#include "util/Point.h"
#include "util/RCPtr.h"

#include <string>
#include <vector>

class ConsoleComponent;

// The layout built-ins' builder on the real component tree. Its cursor is
// the current region, the mode of it that new components go to and a
// translation added to their positions, each with a stack of saved values.
// A step whose region, mode or stack entry is missing is reported and
// leaves the cursor as it was.
//
// The holo boxes, team slots and the screens' views are made by the
// folders that own them, through the LayoutHoloBoxHost and the
// LayoutViewHost; with the host not installed, the built-in says so and
// adds nothing.
class GuiLayoutBuilder : public LayoutHost {
public:
  // The one builder, installed as the LayoutHost.
  static GuiLayoutBuilder& instance();
  static void install();

  // Back to the state at start (no region, mode or translation, empty
  // stacks); only tests call it.
  void reset();

  const RCPtr<ScreenRegion>& currentRegion() const { return mRegion; }
  const RCPtr<RegionMode>& currentMode() const { return mMode; }
  const math::Point& translation() const { return mTranslation; }
  size_t regionStackSize() const { return mRegionStack.size(); }
  size_t modeStackSize() const { return mModeStack.size(); }
  size_t translationStackSize() const { return mTranslationStack.size(); }

  bool hasRoot(const std::string& rootName) const override;
  bool createRoot(const std::string& rootName, bool mouseRoot) override;
  void finalizeRoot() override;
  bool setRootActiveState(const std::string& rootName, bool active) override;
  void setRegionMode(const std::string& modeName) override;
  void pushScreenRegion() override;
  void popScreenRegion() override;
  void pushTranslation() override;
  void popTranslation() override;
  void loadIdentityTranslation() override;
  void translate(int x, int z) override;
  void prepareForDisplay() override;

  void createTestRectangle(const std::string& name, const Box& box) override;
  void createDumbText(const std::string& name, const Box& box, const std::string& text) override;
  void createLabel(const std::string& name, const Box& box, const std::string& text, int alignment,
                   Color color) override;
  void createDropdown(const std::string& name, const Box& box, int btnWidth, int btnHeight, int columns,
                      int rows) override;
  void createEditField(const std::string& name, const Box& box, int columns, const std::string& text, bool editable,
                       bool drawBorder) override;
  void createTextBox(const std::string& name, const Box& box, int columns, int rows, const std::string& text,
                     bool editable, bool wordWrap) override;
  void createRadioMenu(const std::string& name, const Box& box, int columns, int rows) override;
  void addRadioMenuItem(const std::string& name, const std::string& key, const std::string& item) override;
  void createButton(const std::string& name, const Box& box, const std::string& text, int alignment,
                    Color color) override;
  void createVCSlider(const std::string& name, const Box& box, const ValueRange& range) override;
  void createVCScrollBar(const std::string& name, bool vertical, const Box& box) override;
  void createVCAngle(const std::string& name, const Box& box, bool wraps, const ValueRange& range) override;
  void createVCRange(const std::string& name, const Box& box, const ValueRange& range) override;
  void createVCButton(const std::string& name, const Box& box, bool wraps, int minVal, int maxVal, int startVal,
                      int incVal, const std::vector<std::string>& textures, Color color) override;
  void createVCColor(const std::string& name, const Box& box, int nColors, Color color) override;
  void createHolobox(const std::string& name, const Box& box, HoloBoxKind kind) override;
  void createVehicleSlot(const std::string& name, const std::string& type, int team, int slot, float x,
                         float z) override;
  void createCommandConsole(const std::string& name, const Box& area, int btnWidth, int btnHeight, int columns,
                            int rows) override;
  void createWiringPanel(const std::string& name, const Box& box) override;
  void createVehiclePreview(const std::string& name, int x, int z, int scaling) override;
  void createVehiclePIP(const std::string& name, const Box& box) override;
  void createComponentPIP(const std::string& name, const std::string& wiringPanelName, const Box& box) override;
  void createWiringPIP(const std::string& name, const std::string& vehiclePreview, int x, int z, int sizeX,
                       int sizeZ, float scaling) override;
  void createScenarioPIP(const std::string& name, const Box& box) override;
  void createLoadingIndicator(const std::string& name, const Box& box, Color background, Color bright,
                              Color dark) override;
  void createOrnamentation(const std::string& name, const Box& box) override;
  void addLineToOrnamentation(const std::string& name, float x0, float z0, float x1, float z1, float width,
                              Color color) override;
  void addRectToOrnamentation(const std::string& name, float x0, float z0, float x1, float z1, Color color,
                              const std::string& textureName, float scaleX, float scaleZ) override;

  bool hasComponent(const std::string& name) override;
  void bindPreEvent(const std::string& name, int trigger, const Event& event) override;
  void bindPostEvent(const std::string& name, int trigger, const Event& event) override;
  void bindModeEvent(const std::string& modeName, const Event& event) override;
  void bindWatchEvent(const std::string& name, const std::string& sourceEventName, const Event& event) override;
  void setDisabledState(const std::string& name) override;
  void setConsoleMode(const std::string& modeName) override;
  void setConsoleModeInactive(const std::string& modeName) override;
  bool bindHelp(const std::string& name, const std::string& quickHelp) override;

private:
  GuiLayoutBuilder() = default;

  // Names the component, places it at the translation plus (x, z), sizes
  // it and appends it to the current mode. Without a current mode it is
  // reported and released. Answers whether it was added.
  bool addComponent(ConsoleComponent* component, const std::string& name, const Box& box);
  // A component the installed host makes: the built-in's "not available"
  // line when there is none.
  template <class Host, class... Params, class... Args>
  void addCreated(const char* builtin, const char* kind, ConsoleComponent* (Host::*make)(Params...),
                  const std::string& name, const Box& box, Args&&... args);
  bool hasRegion() const;
  // The named ornamentation of the current mode, or null (reported).
  class Ornamentation* ornamentation(const std::string& name);

  RCPtr<ScreenRegion> mRegion;
  RCPtr<RegionMode> mMode;
  math::Point mTranslation;
  std::vector<RCPtr<ScreenRegion>> mRegionStack;
  std::vector<RCPtr<RegionMode>> mModeStack;
  std::vector<math::Point> mTranslationStack;
};

#endif
