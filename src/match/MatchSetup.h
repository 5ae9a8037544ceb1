#ifndef QV_MATCH_MATCHSETUP_H
#define QV_MATCH_MATCHSETUP_H

#include <string>

// Installs match setup wherever a lower folder waits for it: the script
// bindings' match host, the wiring's match facts and vehicle
// construction's match host; and keeps the units of its console commands
// linked. Start-up calls it once; tests may call it too.
void installMatchSetup();
// Puts back the hosts that were installed before installMatchSetup.
void uninstallMatchSetup();

// Logs the player in (UserRecord::login). When another player than the one
// logged in so far comes, what the slots hold is saved and compiled for the
// one who filled them and released (MatchMaker::releasePlayersVehicles),
// and the slots' labels are refreshed.
void loginPlayer(const std::string& userName);

// Empties every slot holding the class, a vehicle deleted from the disk
// (MatchMaker::clearSlotsHolding), and refreshes the slots' labels when one
// did; answers how many slots held it.
int clearSlotsHolding(const std::string& vmfPath);

// Gives the logged-in user the chassis (UserRecord::grantChassis) and refills
// the console's vehicle holo box where the layout has made it; false, with
// nothing changed, for a text that is no chassis name.
bool grantChassisToUser(const std::string& chassis);

#endif
