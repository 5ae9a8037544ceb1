#ifndef QV_WIRING_ICENAME_H
#define QV_WIRING_ICENAME_H

#include <string>

// True when the name may stand as a member name in the generated vehicle
// code: the compiler's identifier rule leaves it unchanged (letters, digits
// and '_', no leading digit, no reserved word).
bool isIceIdentifier(const std::string& name);

#endif
