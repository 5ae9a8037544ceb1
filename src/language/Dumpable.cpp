/*
 * Defines the shared listing stream that dumpTypeName writes to.
 */
#include "language/Dumpable.h"

debugstream dumpStream;
