#ifndef QV_SCREENS_COMPONENT_COMPONENTPIP_H
#define QV_SCREENS_COMPONENT_COMPONENTPIP_H

#include "gui/ConsoleComponent.h"
#include "util/Position.h"

#include <string>

class WiringPanel;

// PIP stands for picture in picture: a small view inside the console GUI.
// A miniature of the wiring panel: each frame it lends the panel its own
// place, opacity and size, fits every tile in, lets the panel draw, and
// gives the panel its own settings back. The panel must exist when the
// view is made.
class ComponentPIP : public ConsoleComponent {
public:
  explicit ComponentPIP(const std::string& panelName);
  ~ComponentPIP() override = default;

  void drawSelf() override;
  bool handleComponentEvent(const Event&) override { return false; }

  WiringPanel* getPanel() const { return mPanel; }

private:
  // The panel's settings while the view borrows it; drawSelf puts them
  // back on every way out.
  void savePanelState();
  void restorePanelState();
  void fitPanelToSelf();

  std::string mPanelName;
  WiringPanel* mPanel;
  math::Position mSavedPosition;
  float mSavedAlpha = 0.0f;
  float mSavedWidth = 0.0f;
  float mSavedHeight = 0.0f;
  float mSavedZoom = 1.0f;
  float mSavedOffsetX = 0.0f;
  float mSavedOffsetY = 0.0f;
};

#endif
