#ifndef QV_CONSOLEQV_WIRINGPANELVIEW_H
#define QV_CONSOLEQV_WIRINGPANELVIEW_H

#include "gui/ConsoleComponent.h"

class ComponentProxy;
class LogicalWire;

// What the console's screens drive of the wiring panel, which vehicle
// construction builds: the selection the inspector follows, the wire
// colour the player picks, and the view (zoom and the two pan offsets, in
// panel units) that the component picture-in-picture view borrows. The
// screens look the panel up by this type.
class WiringPanelView : public ConsoleComponent {
public:
  // What getSelectionType answers.
  enum SelectionType {
    kSelectedNothing = 0,
    kSelectedOneComponent = 1,
    kSelectedComponents = 2,
    kSelectedWire = 3,
    kSelectedComponentsAndWire = 4
  };

  ~WiringPanelView() override = default;

  virtual int getSelectionType() = 0;
  // The single selected component, or null.
  virtual ComponentProxy* getSelectedComponent() = 0;
  // The selected wire, or null.
  virtual LogicalWire* getSelectedWire() = 0;
  // Applies the selection change the panel announced.
  virtual void confirmSelectionChange() = 0;
  virtual void clearSelection() = 0;
  virtual void setWireColor(int colour) = 0;

  virtual float getZoom() const = 0;
  virtual void setZoom(float zoom) = 0;
  virtual float getOffsetX() const = 0;
  virtual float getOffsetY() const = 0;
  virtual void setOffsetX(float offset) = 0;
  virtual void setOffsetY(float offset) = 0;
  // Zooms and pans so that every tile of the current vehicle fits.
  virtual void zoomToFit() = 0;
  // The wiring screen comes up for the current vehicle.
  virtual void showVehicle() = 0;
};

#endif
