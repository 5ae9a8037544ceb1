#ifndef QV_WIRING_WIRINGCOMPONENT_H
#define QV_WIRING_WIRINGCOMPONENT_H

#include "template/Kintrovash.h"
#include "util/Point.h"
#include "wiring/ComponentProxy.h"

#include <memory>
#include <string>
#include <vector>

// A self-contained record of one component placed on a vehicle: the
// component's proxy, owned, and its properties as three parallel lists of
// texts (name, type letter, initial value). Its dictionary form is its own,
// not part of the wiring document.
class WiringComponent {
public:
  WiringComponent() = default;
  // Takes the proxy over and lists the properties of known type it has.
  explicit WiringComponent(ComponentProxy* proxy);
  virtual ~WiringComponent() = default;
  WiringComponent(const WiringComponent&) = delete;
  WiringComponent& operator=(const WiringComponent&) = delete;

  // The proxy's names, grid position and type letter; empty, 0 and '\0'
  // for a record without a proxy.
  std::string getName() const;
  std::string getClassName() const;
  float getX() const;
  float getY() const;
  char getType() const;
  ComponentProxy* getProxy() const { return mProxy.get(); }
  const math::Point& getPosition() const { return mPosition; }

  int getNumProperties() const { return static_cast<int>(mPropertyNames.size()); }
  const std::string& getPropName(int n) const { return entryOf(mPropertyNames, n); }
  const std::string& getPropType(int n) const { return entryOf(mPropertyTypes, n); }
  const std::string& getPropInitialValue(int n) const { return entryOf(mPropertyValues, n); }

  const std::vector<std::string>& getStringList() const { return mStrings; }
  const std::vector<std::string>& getPropNameList() const { return mPropertyNames; }
  static int getListLength(const std::vector<std::string>& list) { return static_cast<int>(list.size()); }
  // The entry at the index, or an empty text outside the list.
  static const std::string& entryOf(const std::vector<std::string>& list, int n);

  bool isFlagged() const { return mFlag; }
  void setFlagged(bool flag) { mFlag = flag; }

  Kintrovash::List toDictionary() const;

private:
  std::vector<std::string> mStrings;
  std::vector<std::string> mPropertyNames;
  std::vector<std::string> mPropertyTypes;
  std::vector<std::string> mPropertyValues;
  std::unique_ptr<ComponentProxy> mProxy;
  math::Point mPosition;
  bool mFlag = false;
};

// Owns wiring component records in the order they were added and finds and
// removes them by instance name.
class WiringComponentList {
public:
  WiringComponentList() = default;
  virtual ~WiringComponentList() = default;
  WiringComponentList(const WiringComponentList&) = delete;
  WiringComponentList& operator=(const WiringComponentList&) = delete;

  // Appends a record of a new physical component with the facing at the
  // grid position.
  WiringComponent& addPhysicalComponent(float x, float y, char facing);
  // The first record whose proxy has exactly that instance name, or null.
  WiringComponent* find(const std::string& name) const;
  // Deletes the first such record; false when there is none.
  bool remove(const std::string& name);
  int size() const { return static_cast<int>(mComponents.size()); }
  WiringComponent* get(int index) const;

private:
  std::vector<std::unique_ptr<WiringComponent>> mComponents;
};

#endif
