#ifndef QV_CONSOLEQV_VEHICLESLOTVIEW_H
#define QV_CONSOLEQV_VEHICLESLOTVIEW_H

#include "gui/CompositeComponent.h"

// The GUI component of a team slot, as the console sees it: match setup
// makes the real ones, composites of the slot proper and its arrows. Its
// SlotVehicleSelected carries the team in bits 8 to 15 of i and the slot in
// bits 0 to 7 (0 for no slot).
class VehicleSlotView : public CompositeComponent {
public:
  ~VehicleSlotView() override = default;
  // Marks the slot as the chosen one for drawing.
  virtual void setHighlighted(bool highlighted) = 0;
  // Whether the slot holds a vehicle the player may edit.
  virtual bool hasEditableVehicle() const = 0;
};

#endif
