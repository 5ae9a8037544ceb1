#include "app/ShellEvents.h"

namespace ShellEvents {

void post(int32_t, const std::string&) {}

}  // namespace ShellEvents
