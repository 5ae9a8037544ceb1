#ifndef QV_WIRING_COMPONENTPROXY_H
#define QV_WIRING_COMPONENTPROXY_H

#include "template/Kintrovash.h"
#include "wiring/ComponentProperty.h"

#include <string>
#include <vector>

class Obsolete;

// One component described without running it. As a catalogue prototype it
// is filled from the component's ICE class (description, texture, property
// descriptions, event names, cost, priority); as a component of a vehicle it
// is a copy of that prototype with its own ID, instance name, place on the
// chassis grid and in the wiring panel, selection and the player's initial
// property values. The kind-specific answers belong to LogicalProxy and
// PhysicalProxy.
//
// Proxies are values; two compare equal when their class names and
// instance names are equal. A copy keeps the ID of its source until
// assignNewID.
class ComponentProxy {
public:
  // The event types the construction screens post when a component is
  // added to or removed from a vehicle (codes of the event table).
  static constexpr int kPhysicalComponentAdded = 81;
  static constexpr int kPhysicalComponentRemoved = 82;
  static constexpr int kLogicalComponentAdded = 83;
  static constexpr int kLogicalComponentRemoved = 84;

  ComponentProxy();
  ComponentProxy(const ComponentProxy&) = default;
  ComponentProxy& operator=(const ComponentProxy&) = default;
  virtual ~ComponentProxy() = default;
  bool operator==(const ComponentProxy& other) const {
    return mClassName == other.mClassName && mName == other.mName;
  }
  bool operator!=(const ComponentProxy& other) const { return !(*this == other); }

  virtual int getWeight() const = 0;
  virtual void setWeight(int weight) = 0;
  virtual int getAddedEventType() const = 0;
  virtual int getRemovedEventType() const = 0;
  virtual ComponentProxy* clone() const = 0;
  virtual float getFacingAngle() const = 0;
  virtual char getTypeLetter() const = 0;
  // Property n, 0 <= n < the number of properties. A bad index is
  // reported and answers a shared property of unknown type.
  virtual ComponentProperty& getProperty(int n);
  virtual const ComponentProperty& getProperty(int n) const;
  // The component entry of the wiring document.
  virtual Kintrovash::List toDictionary() const;

  // Filling a catalogue prototype.
  void setClassName(const std::string& name) { mClassName = name; }
  void setName(const std::string& name) { mName = name; }
  void setDescription(const std::string& text) { mDescription = text; }
  void setTextureName(const std::string& name) { mTextureName = name; }
  // Replaces the properties by those described in the blank-separated list;
  // a description that does not parse stays as a hidden property.
  void setPropertyStrings(const std::string& list);
  // Replaces the events by the blank-separated names; a name that is no
  // ICE identifier is dropped with a warning.
  void setEventNames(const std::string& list);
  // A negative cost is reported and stored all the same.
  void setPointCost(int cost);
  void setPriority(int priority) { mPriority = priority; }

  const std::string& getClassName() const { return mClassName; }
  const std::string& getName() const { return mName; }
  const std::string& getDescription() const { return mDescription; }
  const std::string& getTextureName() const { return mTextureName; }
  std::string getVMFFileName() const { return mClassName + ".vmf"; }
  int getPointCost() const { return mPointCost; }
  int getPriority() const { return mPriority; }

  float getX() const { return mX; }
  float getY() const { return mY; }
  void setPosition(float x, float y) {
    mX = x;
    mY = y;
  }
  float getPanelX() const { return mPanelX; }
  float getPanelY() const { return mPanelY; }
  void setPanelPosition(float x, float y);
  bool isPlaced() const { return mPlaced; }
  void clearPlaced() { mPlaced = false; }
  bool isSelected() const { return mSelected; }
  void setSelected(bool selected) { mSelected = selected; }
  int getID() const { return mID; }
  void setID(int id) { mID = id; }
  void assignNewID();

  int getNumEvents() const { return static_cast<int>(mEvents.size()); }
  // Event name n; a bad index is logged and answers an empty name.
  const std::string& getEventNum(int n) const;
  int getEventIndex(const std::string& name) const;
  const std::vector<std::string>& getEvents() const { return mEvents; }

  int getNumProperties() const { return static_cast<int>(mProperties.size()); }
  ComponentProperty* findProperty(const std::string& name);
  const ComponentProperty* findProperty(const std::string& name) const;
  // Properties whose data type is known.
  int getNumVisibleProperties() const;
  bool hasWritableProperty() const;
  // Some property of this one can be copied into a writable one of the other.
  bool canWireCopyTo(const ComponentProxy& other) const;

  // The catalogue text "COMP_DESC" with a "COMP_DESC_ADDPROP" line for
  // each configurable property.
  std::string getDescriptionText() const;

protected:
  // Reads a component entry and copies the rest from the class's catalogue
  // prototype; a class the catalogue lacks is reported to the record and
  // thrown as InvalidComponent.
  ComponentProxy(const Kintrovash::List& entry, Obsolete& obsolete);

private:
  std::string mClassName;
  std::string mName;
  std::string mDescription;
  int mPointCost = 0;
  int mPriority = 0;
  std::string mTextureName;
  float mX = 0.0f;
  float mY = 0.0f;
  bool mPlaced = false;
  float mPanelX = 0.0f;
  float mPanelY = 0.0f;
  std::vector<ComponentProperty> mProperties;
  std::vector<std::string> mEvents;
  bool mSelected = false;
  int mID = 0;
};

#endif
