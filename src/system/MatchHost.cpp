/*
 * Defines the match interface's virtual destructor out of line, as defaulted.
 */
#include "system/MatchHost.h"

MatchHost::~MatchHost() = default;
