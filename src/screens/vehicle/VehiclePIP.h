#ifndef QV_SCREENS_VEHICLE_VEHICLEPIP_H
#define QV_SCREENS_VEHICLE_VEHICLEPIP_H

#include "gui/ConsoleComponent.h"

#include <string>

namespace graphics {
class Structure;
}

// PIP stands for picture in picture: a small view inside the console GUI.
// A picture-in-picture view of a slowly turning chassis with a label: the
// current slot's vehicle with its placed components (mode 1), or the
// chassis of a picked vehicle brick (mode 2). Mode 0 shows nothing. The
// model's whole x extent is 0.46 of the view's width, whatever its size.
class VehiclePIP : public ConsoleComponent {
public:
  enum Mode { kShowNothing = 0, kShowSlotVehicle = 1, kShowBrickChassis = 2 };
  // Degrees per second of graphics time.
  static constexpr float kTurnRate = 120.0f;
  static constexpr float kTilt = -155.0f;
  // The model's half extent along x as a share of the view's width.
  static constexpr float kWidthShare = 0.23f;
  // The preview that draws the slot vehicle's placed components.
  static constexpr const char* kPreviewName = "VehiclePreview";

  VehiclePIP() = default;
  ~VehiclePIP() override = default;

  void drawSelf() override;
  bool handleComponentEvent(const Event& event) override;

  const graphics::Structure* getStructure() const { return mStructure; }
  const std::string& getLabel() const { return mLabel; }
  int getMode() const { return mMode; }
  float getAngle() const { return mAngle; }
  // The model's scale in the last drawn frame (0 when none was drawn).
  float getLastScale() const { return mLastScale; }

private:
  // Whether the model can be drawn: a structure with a finite x half
  // extent above 0.
  bool beginDraw();
  void drawStructure();
  void drawPlacedComponents();
  void drawLabel();
  void endDraw();

  graphics::Structure* mStructure = nullptr;
  std::string mLabel;
  int32_t mMode = kShowNothing;
  float mAngle = 0.0f;
  float mLastScale = 0.0f;
};

#endif
