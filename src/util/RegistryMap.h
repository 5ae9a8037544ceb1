#ifndef QV_UTIL_REGISTRYMAP_H
#define QV_UTIL_REGISTRYMAP_H

#include "util/RegEntry.h"
#include "util/Singleton.h"

#include <map>
#include <string>

namespace util {

// The settings registry: one entry per key text (compared byte for byte),
// made on the first look-up and kept until shut-down.
//   util::RegEntry& rate = util::RegistryMap::lookup("user/rodevedod/world/PhysicsRate");
//   float hz = rate.exists() ? rate.getFloat() : kDefaultRate;
class RegistryMap : public Singleton<RegistryMap> {
public:
  static RegEntry& lookup(const char* key);
  // The stored entry of the key, valid until the single instances are deleted.
  static RegEntry& getEntry(const std::string& key);

private:
  std::map<std::string, RegEntry> mEntries;
};

}  // namespace util

#endif
