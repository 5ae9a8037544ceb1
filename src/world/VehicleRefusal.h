#ifndef QV_WORLD_VEHICLEREFUSAL_H
#define QV_WORLD_VEHICLEREFUSAL_H

#include <string>

// Why the last Arena::loadVehicle refused its vehicle, worded for the
// player, where the refusal has a reason to give (a chassis model that
// cannot be read); empty after a vehicle that loaded, or one refused for a
// reason only the log holds. Each load sets it anew.
const std::string& lastVehicleRefusal();

#endif
