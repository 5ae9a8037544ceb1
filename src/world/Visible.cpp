#include "world/Visible.h"

#include "world/ObjectPool.h"
#include "util/ErrorLog.h"
#include "util/PlumtrexException.h"

#include <string>

int32_t RegisterVisible(Visible* object) { return ObjectPool::add(object); }
void UnregisterVisible(int32_t id) { ObjectPool::remove(id); }

Visible* GetVisible(int32_t id) {
  Visible* object = ObjectPool::find(id);
  if (object == nullptr) {
    const std::string message = "no visible object has the ID " + std::to_string(id);
    QV_THROW(ObjectIDException, message.c_str());
  }
  return object;
}
