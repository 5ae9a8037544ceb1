#include "app/InputDevices.h"

namespace InputDevices {

void init() {}
void close() {}
void update() {}
void setMousePosition(int, int) {}
void setRelativeMouse() {}

}  // namespace InputDevices
