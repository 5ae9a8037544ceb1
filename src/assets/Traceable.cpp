/*
 * Lends debugstream's null stream to the CHUFF trace classes.
 */
#include "assets/Traceable.h"

#include "util/debugstream.h"

std::ostream& chuffNullStream() { return debugstream::nullStream(); }
