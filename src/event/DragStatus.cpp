#include "event/DragStatus.h"

namespace event {

DragStatus::~DragStatus() = default;

}  // namespace event
