#include "app/ShellCommands.h"

namespace ShellCommands {

void queue(const std::string&) {}
void pause() {}
void resume() {}
std::string processOne() { return std::string(); }
bool loadMessages() { return true; }

}  // namespace ShellCommands
