#ifndef QV_WIRING_CSSWIRINGSTATE_H
#define QV_WIRING_CSSWIRINGSTATE_H

#include <set>
#include <string>

class APGridList;
class PhysicalProxy;
class VMProxy;

// CSS stands for the component screen: CSSWiringState is the wiring state
// (WS) as the component screen and its grid and preview work on it.
//
// The component screen's view of a vehicle's wiring state: the chassis
// grids and the physical components on them, the chassis model, the
// vehicle's identity and the naming rules. Positions are in the chassis
// model's frame. Pointers to placed proxies point into the grids and stay
// valid until the grid list changes.
class CSSWiringState {
public:
  virtual void setGridList(const APGridList& grids) = 0;
  virtual const APGridList& getGridList() const = 0;
  virtual void setChassisModel(const std::string& model) = 0;
  virtual const std::string& getChassisModel() const = 0;
  // A name that differs from every component name of the vehicle and from
  // the class name.
  virtual std::string makeUniqueComponentName(const std::string& className, const std::string& wanted) const = 0;
  virtual void clearGridList() = 0;
  virtual void deselectAll() = 0;
  virtual bool canPlaceComponent(float x, float y, const PhysicalProxy& proxy) const = 0;
  // Places the component; a component whose wires were set aside at its
  // removal gets them back.
  virtual bool placeComponent(float x, float y, PhysicalProxy& proxy) = 0;
  virtual bool isOccupied(float x, float y) const = 0;
  virtual bool selectComponentAt(float x, float y) = 0;
  virtual bool removeSelectedComponent() = 0;
  virtual bool removeComponentAt(float x, float y) = 0;
  virtual void maskFootprint(float x, float y, const PhysicalProxy& proxy) = 0;
  virtual void clearMasks() = 0;
  // The removed component is copied into removed; its wires are held until
  // it is placed again or another component is removed.
  virtual bool removeGridComponent(float x, float y, PhysicalProxy& removed) = 0;
  virtual PhysicalProxy* getSelectedComponent() = 0;
  virtual int getPlacedComponentCount() const = 0;
  virtual PhysicalProxy* getPlacedComponent(int index) = 0;
  // Takes the vehicle's name, chassis class and description from its
  // loaded class, then reads the wiring document beside the class file;
  // false, with the state Invalid, when there is no vehicle or no document.
  virtual bool loadFromVehicle(VMProxy& proxy) = 0;
  // Empties grids, logic components and wires and sets the three texts.
  virtual bool resetVehicle(const std::string& extends, const std::string& name,
                            const std::string& description) = 0;
  // As makeUniqueName, also avoiding the user's stored vehicles and the
  // game's class names.
  virtual std::string makeUniqueVehicleName(const std::set<std::string>& taken, const std::string& wanted) const = 0;
  // Saves and compiles under the new name, then deletes the old files;
  // another vehicle's files are never overwritten.
  virtual bool renameVehicle(const std::string& newName) = 0;
  // Saves and compiles under the new name; the old files stay.
  virtual bool copyVehicle(const std::string& newName) = 0;
  // The wanted name made an ICE identifier, then a trailing number counted
  // up until the name is not taken (names compare exactly).
  virtual std::string makeUniqueName(const std::set<std::string>& taken, const std::string& wanted) const = 0;

protected:
  // A wiring state ends through its reference count, never through this view.
  ~CSSWiringState() = default;
};

#endif
