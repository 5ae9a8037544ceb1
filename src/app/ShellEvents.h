#ifndef QV_APP_SHELLEVENTS_H
#define QV_APP_SHELLEVENTS_H

#include <cstdint>
#include <string>

// The program events the shell posts itself, each with empty sender and
// target, numbers 0, mask 0 and no due time.
namespace ShellEvents {

constexpr int32_t kDoDisplayConsoleString = 44;
constexpr int32_t kVMBrokenUI = 109;
constexpr int32_t kOpenConsole = 120;

void post(int32_t type, const std::string& text = std::string());

// The dispatcher's queue: any events queued, how many are due, and the
// delivery of the next due one.
bool hasEvents();
int readyCount();
void processNext();

}  // namespace ShellEvents

#endif
