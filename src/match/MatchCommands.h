#ifndef QV_MATCH_MATCHCOMMANDS_H
#define QV_MATCH_MATCHCOMMANDS_H

#include <string>

// Keeps the units of match setup's console commands in every program that
// links the library: start-up calls it once.
void anchorMatchCommands();

// A line of the player's message log (nowhere without a shell).
void logMatchMessage(const std::string& line);

#endif
