#ifndef QV_SCREENS_WIRING_WIRINGPIP_H
#define QV_SCREENS_WIRING_WIRINGPIP_H

#include "gui/ConsoleComponent.h"
#include "util/Position.h"

#include <string>

class VehiclePreview;

// PIP stands for picture in picture: a small view inside the console GUI.
// A view of the vehicle preview that zooms smoothly onto the physical
// component singled out in the wiring panel, and back out for any other
// selection. Its position is the centre of its rectangle. The preview is
// found at the first draw, borrowed for each frame and given back with
// its own place and opacity, the grid shown, zoom 1 and centre (0, 0).
class WiringPIP : public ConsoleComponent {
public:
  static constexpr float kZoomRate = 2.5f;
  static constexpr float kPanRate = 2.1f;
  static constexpr float kZoomedFactor = 3.0f;

  WiringPIP(const std::string& previewName, float baseScale);
  ~WiringPIP() override = default;

  void drawSelf() override;
  bool handleComponentEvent(const Event& event) override;
  std::string componentAt(float x, float y) override;

  void resetView();
  void zoomOnComponent(int id);
  void setTargetPan(float x, float y);
  void setZoomedTarget() { mTargetZoom = kZoomedFactor * mBaseScale; }
  void setUnzoomedTarget() { mTargetZoom = mBaseScale; }

  float getZoom() const { return mZoom; }
  float getPanX() const { return mPanX; }
  float getPanY() const { return mPanY; }
  float getTargetZoom() const { return mTargetZoom; }
  float getTargetPanX() const { return mTargetPanX; }
  float getTargetPanY() const { return mTargetPanY; }
  float getBaseScale() const { return mBaseScale; }

private:
  void findPreview();
  // The preview's place and opacity while the view borrows it; drawSelf
  // gives them back, with the fixed settings, on every way out.
  void savePreviewState();
  void animateView();
  void applyViewToPreview();
  void drawPreviewClipped();
  void restorePreviewState();
  void onSelection(const std::string& text);

  std::string mPreviewName;
  VehiclePreview* mPreview = nullptr;
  math::Position mSavedPosition;
  float mSavedAlpha = 0.0f;
  float mBaseScale;
  float mZoom;
  float mPanX = 0.0f;
  float mPanY = 0.0f;
  float mTargetZoom;
  float mTargetPanX = 0.0f;
  float mTargetPanY = 0.0f;
};

#endif
