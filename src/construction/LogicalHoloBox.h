#ifndef QV_CONSTRUCTION_LOGICALHOLOBOX_H
#define QV_CONSTRUCTION_LOGICALHOLOBOX_H

#include "consoleqv/holobox/HoloBox.h"

// The logic component classes of "Components/Logical", filled once.
class LogicalHoloBox : public HoloBox {
public:
  LogicalHoloBox() = default;
  ~LogicalHoloBox() override = default;
  bool populate(std::string ignored) override;
};

#endif
