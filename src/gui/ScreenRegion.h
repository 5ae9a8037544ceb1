#ifndef QV_GUI_SCREENREGION_H
#define QV_GUI_SCREENREGION_H

// An area of the screen that shows one of its modes at a time. The current
// mode decides what is drawn, what the opacity reaches and what the pointer
// hits; name lookups, focus queries and events visit every mode, current
// or not. Mode names are compared without regard to case. A region with no
// current mode (index -1) draws nothing and is hit nowhere.
#include "gui/ConsoleComponent.h"
#include "util/RCPtr.h"

#include <string>
#include <vector>

class RegionMode;

class ScreenRegion : public ConsoleComponent {
public:
  using Modes = std::vector<RCPtr<RegionMode>>;
  static constexpr int kNoMode = -1;

  ScreenRegion();
  // The modes are shared with the copy, not cloned.
  ScreenRegion(const ScreenRegion& other);
  ScreenRegion& operator=(const ScreenRegion& other);
  ~ScreenRegion() override;

  void drawSelf() override;
  ConsoleComponent* componentWithName(const std::string& name) override;
  ConsoleComponent* componentWithNameConst(const std::string& name) override;
  ConsoleComponent* focusedComponent() override;
  ConsoleComponent* focusedComponentConst() override;
  bool handleComponentEvent(const Event& event) override;
  void setAlpha(float alpha) override;
  std::string componentAt(float x, float y) override;

  // -1 for none; an index outside -1 to the last mode is reported and the
  // current mode stays as it was.
  void setMode(int newMode);
  int getMode() const { return mCurrentMode; }
  void clearMode() { mCurrentMode = kNoMode; }
  // The mode of that name becomes current; a new one is appended when there
  // is none.
  RCPtr<RegionMode> getOrCreateMode(const std::string& name);
  // The first mode of that name, or null; the current mode stays.
  RCPtr<RegionMode> modeWithName(const std::string& name) const;
  // Null when there is no current mode.
  RCPtr<RegionMode> getCurrentMode() const;
  const Modes& getModes() const { return mModes; }

  // Appends the path to the named mode ("Main/Vehicle/Parts/", the stored
  // names) searching depth first in list order; false, and the path as it
  // was, when no mode here or below bears the name.
  bool findModePath(const std::string& name, std::string& path);
  // The current modes from here down, each followed by "/".
  std::string currentModePath() const;

  void sendHiddenFromCurrent();
  void sendVisibleToCurrent();
  void sendVisibleDeep();

private:
  Modes mModes;
  int mCurrentMode = kNoMode;
};

#endif
