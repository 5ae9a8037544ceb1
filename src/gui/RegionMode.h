#ifndef QV_GUI_REGIONMODE_H
#define QV_GUI_REGIONMODE_H

// One state of a screen region: the components shown together, in the
// order they were added, and at most one nested region whose own modes
// switch on their own. The nested region is drawn over the components,
// while a point covered by both is the component's.
#include "gui/ConsoleComponent.h"
#include "util/RCPtr.h"

#include <string>
#include <vector>

class ScreenRegion;

class RegionMode : public ConsoleComponent {
public:
  using Components = std::vector<RCPtr<ConsoleComponent>>;

  // What a sub-region is called after its mode: "Vehicle" gives
  // "VehicleSubScreenRegion".
  static constexpr const char* kSubRegionSuffix = "SubScreenRegion";

  RegionMode();
  RegionMode(const RegionMode& other);
  RegionMode& operator=(const RegionMode& other);
  ~RegionMode() override;

  void drawSelf() override;
  ConsoleComponent* componentWithName(const std::string& name) override;
  ConsoleComponent* componentWithNameConst(const std::string& name) override;
  ConsoleComponent* focusedComponent() override;
  ConsoleComponent* focusedComponentConst() override;
  bool handleComponentEvent(const Event& event) override;
  void setAlpha(float alpha) override;
  std::string componentAt(float x, float y) override;

  void addComponent(const RCPtr<ConsoleComponent>& component);
  const Components& getComponents() const { return mComponents; }
  RCPtr<ScreenRegion> getSubRegion() const;
  // Made and named on the first call; later calls give the same region.
  RCPtr<ScreenRegion> getOrCreateSubRegion();

  // Queues DoSetHidden for each own component, then for the current modes
  // below.
  void sendHidden();
  // Queues DoSetVisible for each own component only.
  void sendVisible();
  // Queues DoSetVisible for each own component and the current modes below.
  void sendVisibleDeep();

  // Appends "<own name>/" and, below, the path to the named mode; true when
  // found. On failure the path is as it was.
  bool findModePath(const std::string& name, std::string& path);

private:
  void announce(int32_t type);

  Components mComponents;
  RCPtr<ScreenRegion> mSubRegion;
};

#endif
