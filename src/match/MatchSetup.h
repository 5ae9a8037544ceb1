#ifndef QV_MATCH_MATCHSETUP_H
#define QV_MATCH_MATCHSETUP_H

#include <string>

// Installs match setup wherever a lower folder waits for it: the script
// bindings' match host, the wiring's match host, the console's match host
// and vehicle construction's; and keeps the units of its console commands
// linked. Start-up calls it once; tests may call it too.
void installMatchSetup();
// Puts back the hosts that were installed before installMatchSetup.
void uninstallMatchSetup();

// Gives the logged-in user the chassis (UserRecord::grantChassis) and refills
// the console's vehicle holo box where the layout has made it; always true.
bool grantChassisToUser(const std::string& chassis);

#endif
