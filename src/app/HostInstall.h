#ifndef QV_APP_HOSTINSTALL_H
#define QV_APP_HOSTINSTALL_H

// Installs the game's answer into every host through which a lower folder
// reaches the folders above it, lowest folder first: game files (util),
// the system classes (vm), the engine and the GUI's shell (graphics), the
// vehicle machines and the match facts (wiring), the world's hosts, the
// sound's, the script bindings' hosts (system), and the console's
// (consoleqv). Start-up calls it once, before anything is loaded; the game
// runs of the tests go through start-up and so through here too. Calling
// it again changes nothing.
void installHosts();

#endif
