#include "util/SingletonBase.h"

#include <vector>

namespace {

// Built on first use, so a single instance may be made from another unit's
// static constructor; its storage goes at exit.
std::vector<SingletonBase*>& registry() {
  static std::vector<SingletonBase*> instances;
  return instances;
}

}  // namespace

SingletonBase::~SingletonBase() = default;

void SingletonBase::registerInstance(SingletonBase* instance) { registry().push_back(instance); }

void SingletonBase::destroyAll() {
  std::vector<SingletonBase*>& instances = registry();
  while (!instances.empty()) {
    SingletonBase* newest = instances.back();
    instances.pop_back();
    delete newest;  // may register more instances; the loop takes them next
  }
}
