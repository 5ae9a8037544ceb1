#ifndef QV_WIRING_LOGICALPROXY_H
#define QV_WIRING_LOGICALPROXY_H

#include "wiring/ComponentProxy.h"

// A logic component: no body on the chassis, no weight; shown only in the
// wiring panel.
class LogicalProxy : public ComponentProxy {
public:
  LogicalProxy() = default;
  LogicalProxy(const LogicalProxy&) = default;
  LogicalProxy& operator=(const LogicalProxy&) = default;
  // Reads a component entry (see ComponentProxy); throws InvalidComponent
  // when the catalogue lacks the class.
  LogicalProxy(const Kintrovash::List& entry, Obsolete& obsolete) : ComponentProxy(entry, obsolete) {}
  ~LogicalProxy() override = default;

  int getWeight() const override { return 0; }
  void setWeight(int) override {}
  int getAddedEventType() const override { return kLogicalComponentAdded; }
  int getRemovedEventType() const override { return kLogicalComponentRemoved; }
  LogicalProxy* clone() const override { return new LogicalProxy(*this); }
  float getFacingAngle() const override { return 0.0f; }
  char getTypeLetter() const override { return 'L'; }
};

#endif
