#include "util/SingletonBase.h"

#include <vector>

namespace {

// Never destroyed, so instances registered but not yet deleted at exit stay
// reachable, and instances registered during static construction find it.
std::vector<SingletonBase*>& registry() {
  static std::vector<SingletonBase*>* instances = new std::vector<SingletonBase*>;
  return *instances;
}

}  // namespace

SingletonBase::~SingletonBase() = default;

void SingletonBase::registerInstance(SingletonBase* instance) {
  registry().push_back(instance);
}

void SingletonBase::destroyAll() {
  std::vector<SingletonBase*>& instances = registry();
  while (!instances.empty()) {
    SingletonBase* last = instances.back();
    instances.pop_back();
    delete last;
  }
}
