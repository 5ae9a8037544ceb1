#ifndef QV_CONSTRUCTION_PHYSICALHOLOBOX_H
#define QV_CONSTRUCTION_PHYSICALHOLOBOX_H

#include "consoleqv/holobox/HoloBox.h"

// The physical component classes of "Components/Physical", filled once.
class PhysicalHoloBox : public HoloBox {
public:
  PhysicalHoloBox() = default;
  ~PhysicalHoloBox() override = default;
  bool populate(std::string ignored) override;
};

#endif
