#include "world/ObjectPool.h"

#include <map>

namespace ObjectPool {
namespace {

struct Pool {
  std::map<int32_t, Visible*> objects;
  int32_t nextID = 1;
};

Pool& pool() {
  static Pool objects;
  return objects;
}

}  // namespace

int32_t add(Visible* object) {
  const int32_t id = pool().nextID++;
  pool().objects[id] = object;
  return id;
}

void remove(int32_t id) { pool().objects.erase(id); }

Visible* find(int32_t id) {
  auto it = pool().objects.find(id);
  return it != pool().objects.end() ? it->second : nullptr;
}

void forEachVisible(const std::function<void(Visible&)>& functor) {
  for (auto& entry : pool().objects) functor(*entry.second);
}

void clear() { pool() = Pool(); }

}  // namespace ObjectPool
