#ifndef QV_CONSOLEQV_PLAYERNAMES_H
#define QV_CONSOLEQV_PLAYERNAMES_H

#include <string>

// A name a player typed (a user's, a vehicle's), which becomes a file or
// folder name, reduced to an ICE identifier; empty when no character of it
// would be kept (where the reduction would make a name up).
std::string reducePlayerName(const std::string& name);

#endif
