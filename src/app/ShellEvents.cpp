#include "app/ShellEvents.h"

namespace ShellEvents {

void post(int32_t, const std::string&) {}
bool hasEvents() { return false; }
int readyCount() { return 0; }
void processNext() {}

}  // namespace ShellEvents
