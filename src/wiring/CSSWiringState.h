#ifndef QV_WIRING_CSSWIRINGSTATE_H
#define QV_WIRING_CSSWIRINGSTATE_H

#include <set>
#include <string>

// The component screen's view of a vehicle's wiring state. For now it holds
// the naming rules that the wiring screen's operations share with it; the
// grid and vehicle operations of the component screen join them.
class CSSWiringState {
public:
  // A name that differs from every component name of the vehicle and from
  // the class name.
  virtual std::string makeUniqueComponentName(const std::string& className, const std::string& wanted) const = 0;
  // The wanted name made an ICE identifier, then a trailing number counted
  // up until the name is not taken (names compare exactly).
  virtual std::string makeUniqueName(const std::set<std::string>& taken, const std::string& wanted) const = 0;

protected:
  // A wiring state ends through its reference count, never through this view.
  ~CSSWiringState() = default;
};

#endif
