#ifndef QV_WIRING_OBSOLETE_H
#define QV_WIRING_OBSOLETE_H

#include <map>
#include <set>
#include <string>

class LogicalWire;

// What one component class of a wiring document has lost since the
// document was saved.
struct ObsoleteRecord {
  bool componentFound = true;  // false once the class itself was missing
  std::set<std::string> obsoleteEvents;
  std::set<std::string> obsoleteProps;
};

// What one reload of a wiring document found missing in the component
// catalogue: classes that are gone, and events and properties that a class
// no longer has. The component readers fill it while the components are
// read; it then judges each wire as it is read, and a wire that depends on
// something gone is dropped, logged and reported to the player.
class Obsolete {
public:
  Obsolete() = default;
  virtual ~Obsolete();
  Obsolete(const Obsolete&) = delete;
  Obsolete& operator=(const Obsolete&) = delete;

  void reportMissingComponent(const std::string& className);
  void reportMissingEvent(const std::string& className, const std::string& eventName);
  void reportMissingProperty(const std::string& className, const std::string& propertyName);
  bool isEmpty() const { return mRecords.empty(); }
  // A component as the document stores it, so that the wires of one whose
  // class has gone (and which is therefore not loaded) still find its class
  // and name. Of two entries with one ID the later counts.
  void noteStoredComponent(int id, const std::string& className, const std::string& name);
  // The record of a class, or null when nothing of it was reported.
  const ObsoleteRecord* find(const std::string& className) const;

  // True when the wire may be kept. A wire that must go is logged, and a
  // console line and a help selection are queued for the player.
  bool checkWire(const LogicalWire& wire) const;

private:
  enum class Reason { Component, Event, Property };
  struct End {
    std::string className;
    std::string name;
  };
  End describeEnd(const LogicalWire& wire, int id) const;
  bool dropWire(const LogicalWire& wire, const End& source, const End& dest, Reason reason,
                const std::string& className, const std::string& part) const;

  std::map<std::string, ObsoleteRecord> mRecords;
  std::map<int, End> mStored;
};

#endif
