/*
 * Turns a key into its entry in a node-based map, so returned references survive later insertions.
 */
#include "util/RegistryMap.h"

namespace util {

RegEntry& RegistryMap::lookup(const char* key) { return getEntry(key ? key : ""); }

RegEntry& RegistryMap::getEntry(const std::string& key) {
  std::map<std::string, RegEntry>& entries = getInstance()->mEntries;
  return entries.try_emplace(key, key).first->second;
}

}  // namespace util
