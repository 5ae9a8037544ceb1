#ifndef QV_MATCH_MATCHSETUP_H
#define QV_MATCH_MATCHSETUP_H

// Installs match setup wherever a lower folder waits for it: the script
// bindings' match host, the wiring's match host and the console's match
// host; and keeps the units of its console commands linked. Start-up calls
// it once; tests may call it too.
void installMatchSetup();
// Puts back the hosts that were installed before installMatchSetup.
void uninstallMatchSetup();

#endif
