#include "wiring/Obsolete.h"

void Obsolete::reportMissingComponent(const std::string& className) {
  mRecords[className].componentFound = false;
}

void Obsolete::reportMissingEvent(const std::string& className, const std::string& eventName) {
  mRecords[className].obsoleteEvents.insert(eventName);
}

void Obsolete::reportMissingProperty(const std::string& className, const std::string& propertyName) {
  mRecords[className].obsoleteProps.insert(propertyName);
}

const ObsoleteRecord* Obsolete::find(const std::string& className) const {
  const auto found = mRecords.find(className);
  return found != mRecords.end() ? &found->second : nullptr;
}
