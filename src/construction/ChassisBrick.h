#ifndef QV_CONSTRUCTION_CHASSISBRICK_H
#define QV_CONSTRUCTION_CHASSISBRICK_H

#include "construction/VehicleBrick.h"

#include <string>

// A chassis template: a vehicle brick whose class is the chassis itself,
// allowed when its own class is.
class ChassisBrick : public VehicleBrick {
public:
  explicit ChassisBrick(const std::string& path);
  explicit ChassisBrick(const RCPtr<VMProxy>& proxy);
  ~ChassisBrick() override;

  Kind getKind() const override { return Kind::Chassis; }
  bool isAuthorized() override { return HoloBoxBrick::isAuthorized(); }
};

#endif
