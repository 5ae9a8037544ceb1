#ifndef QV_MATCH_MATCHSLOT_H
#define QV_MATCH_MATCHSLOT_H

#include "util/RCPtr.h"
#include "wiring/WiringState.h"

#include <cstdint>
#include <string>

class VehicleSlot;

// The vehicle kinds of slots and choices.
enum VehicleKind : int32_t {
  kVehicleUser = 0,
  kVehicleUnofficial = 1,
  kVehicleOfficial = 2,
  kVehicleTutorial = 3,
};

// One vehicle slot of a team: what it holds and the GUI slot that shows it.
// A value: copies share the wiring state.
struct MatchSlot {
  int32_t team = 0;
  int32_t slotNumber = 0;
  int32_t type = kVehicleUnofficial;
  std::string chassisModel;
  std::string vmfPath;
  bool loaded = false;
  bool hasWiring = false;
  bool declaredOfficial = false;
  int32_t pointTotal = 0;
  int32_t weightTotal = 0;
  VehicleSlot* vehicleSlot = nullptr;
  RCPtr<WiringState> wiringState;
  // The default vehicle the scenario named for the slot and that could not
  // be found; empty once a vehicle is loaded. Said when the match cannot
  // start.
  std::string missingDefault;

  // The slot's wiring state, made empty when it has none.
  WiringState& getWiringState();
  void releaseWiringState() { wiringState = nullptr; }
  // Takes what describes the loaded vehicle from the other slot; team,
  // numbers, type, the official mark and the GUI slot stay.
  void copyContents(const MatchSlot& other);
};

#endif
