#ifndef QV_TOOLS_ICEC_ICECOMPILECOMMAND_H
#define QV_TOOLS_ICEC_ICECOMPILECOMMAND_H

#include <ostream>
#include <string>
#include <vector>

// icec [--game DIR] SOURCE...
//
// Compiles each ICE source into the compiled class file beside it (or into
// the folder its "output" line names) with the game's own compiler. The
// grammar tables, the message catalogue and the compiled classes a source
// uses are those of a game folder, read as the game reads it (from inside
// the folder, its pak archives included): DIR with --game, otherwise
// QUINTAVER_DATA when set, otherwise the folder the build assembled beside
// its own build tree. Errors go to err in the catalogue's words,
// "file(line): text", one a line.
//
// Returns 0 when every source compiled, 1 when one did not or the game
// folder has no grammar tables (one line says where it looked), 2 for a
// wrong command line.
int runIcec(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

#endif
