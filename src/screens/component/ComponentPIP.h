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
  // The panel's settings while the view borrows it, back in place on
  // every way out.
  class BorrowedPanel {
  public:
    explicit BorrowedPanel(WiringPanel& panel);
    ~BorrowedPanel();
    BorrowedPanel(const BorrowedPanel&) = delete;
    BorrowedPanel& operator=(const BorrowedPanel&) = delete;

  private:
    WiringPanel& mPanel;
    math::Position mSavedPosition;
    float mSavedAlpha;
    float mSavedWidth;
    float mSavedHeight;
    float mSavedZoom;
    float mSavedOffsetX;
    float mSavedOffsetY;
  };

  void fitPanelToSelf();

  std::string mPanelName;
  WiringPanel* mPanel;
};

#endif
