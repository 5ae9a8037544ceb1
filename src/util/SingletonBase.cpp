#include "util/SingletonBase.h"

#include <algorithm>
#include <vector>

namespace {

// Built on first use, so a single instance may be made from another unit's
// static constructor; never destroyed, so an instance that ends during the
// program's exit can still take itself out.
std::vector<SingletonBase*>& registry() {
  static std::vector<SingletonBase*>* instances = new std::vector<SingletonBase*>;
  return *instances;
}

}  // namespace

// An instance deleted on its own leaves the registry, so destroyAll never
// reaches it again.
SingletonBase::~SingletonBase() {
  std::vector<SingletonBase*>& instances = registry();
  instances.erase(std::remove(instances.begin(), instances.end(), this), instances.end());
}

void SingletonBase::registerInstance(SingletonBase* instance) { registry().push_back(instance); }

void SingletonBase::destroyAll() {
  std::vector<SingletonBase*>& instances = registry();
  while (!instances.empty()) {
    SingletonBase* newest = instances.back();
    instances.pop_back();
    delete newest;  // may register more instances; the loop takes them next
  }
}
