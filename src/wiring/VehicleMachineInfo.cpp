/*
 * Holds one program-wide pointer, null until install is called, which returns the previous one so
 * callers can restore it.
 */
#include "wiring/VehicleMachineInfo.h"

namespace {

VehicleMachineInfo* sInstalled = nullptr;

}  // namespace

VehicleMachineInfo* VehicleMachineInfo::install(VehicleMachineInfo* info) {
  VehicleMachineInfo* previous = sInstalled;
  sInstalled = info;
  return previous;
}

VehicleMachineInfo* VehicleMachineInfo::installed() { return sInstalled; }
