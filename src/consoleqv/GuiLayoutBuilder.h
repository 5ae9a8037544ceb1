#ifndef QV_CONSOLEQV_GUILAYOUTBUILDER_H
#define QV_CONSOLEQV_GUILAYOUTBUILDER_H

#include "gui/RegionMode.h"
#include "system/LayoutHost.h"
#include "util/RCPtr.h"

class ConsoleComponent;
class ScreenRegion;

// The layout built-ins' builder on the real component tree: the current
// root's region and its current mode are the cursor the components go to.
class GuiLayoutBuilder : public LayoutHost {
public:
  // The one builder, installed as the LayoutHost.
  static void install();

  bool createRoot(const std::string& rootName, bool mouseRoot) override;
  void finalizeRoot() override;
  bool setRegionMode(const std::string& modeName) override;
  bool setRootActiveState(const std::string& rootName, bool active) override;
  bool createButton(const std::string& name, const Box& box, const std::string& text, int alignment, int red,
                    int green, int blue) override;
  bool createVCButton(const std::string& name, const Box& box, bool wraps, int minVal, int maxVal, int startVal,
                      int incVal, const std::string& textureNames, int red, int green, int blue) override;
  bool createTextBox(const std::string& name, const Box& box, int columns, int rows, const std::string& text,
                     bool editable, bool wordWrap) override;

private:
  // Names, places and sizes the component and appends it to the current
  // mode; false (and the component dropped) when no mode is current.
  bool addComponent(ConsoleComponent* component, const std::string& name, const Box& box);

  ScreenRegion* mRegion = nullptr;  // not owned: the tree owns its roots
  RCPtr<RegionMode> mMode;
};

#endif
