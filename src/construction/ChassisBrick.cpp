/*
 * Builds a vehicle brick on a chassis proxy, either made here from a class file path or passed in.
 */
#include "construction/ChassisBrick.h"

#include "vm/VMProxyFor.h"
#include "world/ChassisVM.h"
#include "world/VehicleVM.h"

ChassisBrick::ChassisBrick(const std::string& path)
    : VehicleBrick(RCPtr<VMProxy>(new VMProxyFor<ChassisVM>(path, VehicleVM::kChassisSystemObject))) {}

ChassisBrick::ChassisBrick(const RCPtr<VMProxy>& proxy) : VehicleBrick(proxy) {}

ChassisBrick::~ChassisBrick() = default;
