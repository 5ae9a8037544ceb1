#ifndef QV_SCREENS_SCENARIO_SCENARIOPIP_H
#define QV_SCREENS_SCENARIO_SCENARIOPIP_H

#include "graphics/Camera.h"
#include "graphics/CameraRailer.h"
#include "gui/ConsoleComponent.h"

// PIP stands for picture in picture: a small view inside the console GUI.
// A picture-in-picture view of the selected scenario's world, seen through
// a camera of its own flying along the scenario's preview rail. It draws a
// whole game frame inside its rectangle, then gives the window, the
// matrices, the world camera and the current railer back as they were,
// also when that frame fails.
class ScenarioPIP : public ConsoleComponent {
public:
  static constexpr float kNearClip = 0.1f;
  static constexpr float kFarClip = 100.0f;

  ScenarioPIP();
  ~ScenarioPIP() override = default;

  void drawSelf() override;
  // SetCurrentPreviewRail loads and loops the rail ("" turns the view off).
  // Never takes the event.
  bool handleComponentEvent(const Event& event) override;

  bool isRailLoaded() const { return mRailLoaded; }
  const Camera& getCamera() const { return mCamera; }
  const CameraRailer& getRailer() const { return mRailer; }

  // The view's rectangle in window pixels (x, y from the bottom), at a
  // window of width by height pixels.
  void pixelRectangle(int windowHeight, int& x, int& y, int& width, int& height) const;

private:
  Camera mCamera;
  CameraRailer mRailer;
  bool mRailLoaded = false;
};

#endif
