#ifndef QV_WIRING_ICENAME_H
#define QV_WIRING_ICENAME_H

#include <cstddef>
#include <string>

// The longest name a new vehicle is given: its class name, and the file name
// of "Vehicles/<user>/<name>.wst" and the files beside it. The vehicle name
// field of the garage screens shows 20 characters, and so do the name
// labels above the component and wiring screens.
constexpr size_t kMaxVehicleNameLength = 20;

// True when the name may stand as a member name in the generated vehicle
// code: the compiler's identifier rule leaves it unchanged (letters, digits
// and '_', no leading digit, no reserved word).
bool isIceIdentifier(const std::string& name);

#endif
