#ifndef QV_WIRING_OBSOLETE_H
#define QV_WIRING_OBSOLETE_H

#include <map>
#include <set>
#include <string>

// What one component class of a wiring document has lost since the
// document was saved.
struct ObsoleteRecord {
  bool componentFound = true;  // false once the class itself was missing
  std::set<std::string> obsoleteEvents;
  std::set<std::string> obsoleteProps;
};

// The record one document load fills while its components are read: the
// classes the catalogue no longer has, and the events and properties their
// classes no longer have. A class never reported has no record.
class Obsolete {
public:
  Obsolete() = default;
  virtual ~Obsolete() = default;
  Obsolete(const Obsolete&) = delete;
  Obsolete& operator=(const Obsolete&) = delete;

  void reportMissingComponent(const std::string& className);
  void reportMissingEvent(const std::string& className, const std::string& eventName);
  void reportMissingProperty(const std::string& className, const std::string& propertyName);
  bool isEmpty() const { return mRecords.empty(); }
  // The record of a class, or null when it was never reported.
  const ObsoleteRecord* find(const std::string& className) const;

private:
  std::map<std::string, ObsoleteRecord> mRecords;
};

#endif
