#ifndef QV_WIRING_WSMWIRINGSTATE_H
#define QV_WIRING_WSMWIRINGSTATE_H

#include <string>

class ComponentProxy;
class LogicalProxy;
class LogicalWire;

// WSM stands for the wiring screen manager: WSMWiringState is the wiring
// state (WS) as the wiring screen and its panel work on it.
//
// The wiring screen's view of a vehicle's wiring state: the wires, the logic
// components, and every component by index or ID. Each operation that hands
// out something for changing marks the state dirty before it looks.
class WSMWiringState {
public:
  // A new wire named "wire" of the type, appended; it lives in the list.
  virtual LogicalWire* addWire(int sourceID, int destID, int wireType) = 0;
  // Removes a wire of the list; false, with nothing changed, for the
  // list's end, null or a wire that is not in the list.
  virtual bool removeWire(const LogicalWire* wire) = 0;
  virtual int getWireCount() const = 0;
  virtual LogicalWire& getWire(int index) = 0;
  virtual const LogicalWire& getWire(int index) const = 0;
  virtual std::string makeUniqueWireName(const std::string& wanted) const = 0;
  // A copy of the prototype (its ID kept), given a name no component has.
  virtual LogicalProxy* addLogicComponent(const LogicalProxy& prototype) = 0;
  // Removes the first logic component of the same class and name; its
  // wires are held until the next removal.
  virtual bool removeLogicComponent(const LogicalProxy& proxy) = 0;
  // Physical components on the grids first, then the logic components.
  virtual int getComponentCount() const = 0;
  virtual ComponentProxy* getProxy(int index) = 0;
  virtual const ComponentProxy* getProxy(int index) const = 0;
  virtual ComponentProxy* getProxyByID(int id) = 0;
  virtual const ComponentProxy* getProxyByID(int id) const = 0;
  virtual int getLogicComponentCount() const = 0;
  virtual const LogicalProxy* getLogicProxy(int index) const = 0;

protected:
  // A wiring state ends through its reference count, never through this view.
  ~WSMWiringState() = default;
};

#endif
