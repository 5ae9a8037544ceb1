#ifndef QV_APP_SHELLCOMMANDS_H
#define QV_APP_SHELLCOMMANDS_H

#include <string>

// The shell's calls into the command processor: start-up queues the console
// scripts, the frame loop pauses it while events are due and otherwise runs
// one queued line per pass.
namespace ShellCommands {

void queue(const std::string& line);
void pause();
void resume();
// Runs at most one queued line when not paused; its reply.
std::string processOne();
// Loads the message catalogue; false when it is missing.
bool loadMessages();

}  // namespace ShellCommands

#endif
