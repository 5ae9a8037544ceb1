#ifndef QV_CONSOLEQV_VEHICLEPREVIEWVIEW_H
#define QV_CONSOLEQV_VEHICLEPREVIEWVIEW_H

#include "gui/ConsoleComponent.h"

// What the console's screens drive of the vehicle preview, which vehicle
// construction builds: its zoom and view centre (a grid point drawn at the
// preview's position), its placement grid, and the physical components
// placed on the current slot's vehicle, drawn under the caller's
// transformation. The screens look the preview up by this type.
class VehiclePreviewView : public ConsoleComponent {
public:
  ~VehiclePreviewView() override = default;

  virtual void setZoom(float zoom) = 0;
  // Zoom 1.
  virtual void resetZoom() = 0;
  virtual void setViewCenter(float x, float y) = 0;
  virtual void setShowGrid(bool show) = 0;
  virtual void drawPhysicalComponents(float alpha) = 0;
};

#endif
