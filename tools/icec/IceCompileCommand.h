#ifndef QV_TOOLS_ICEC_ICECOMPILECOMMAND_H
#define QV_TOOLS_ICEC_ICECOMPILECOMMAND_H

#include <ostream>
#include <string>
#include <vector>

// icec [--game DIR] SOURCE...
//
// Compiles each ICE source into the compiled class file beside it (or into
// the folder its "output" line names) with the game's own compiler. With
// --game the grammar tables, the message catalogue and the compiled
// classes a source uses are those of the game folder DIR. Errors go to err
// as the compiler words them, "file(line): text", one a line.
//
// Returns 0 when every source compiled, 1 when one did not, 2 for a wrong
// command line.
int runIcec(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

#endif
