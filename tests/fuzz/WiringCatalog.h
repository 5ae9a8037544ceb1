#ifndef QV_TESTS_FUZZ_WIRINGCATALOG_H
#define QV_TESTS_FUZZ_WIRINGCATALOG_H

// The component catalogue the wiring fuzz target reads its entries against,
// and its seed writer builds them with: one logic component (Timer) and two
// physical ones, Dot (1 x 1 cells) and Bar (3 x 1 cells).

#include "wiring/ComponentCatalog.h"
#include "wiring/LogicalProxy.h"
#include "wiring/PhysicalProxy.h"

#include <string>

namespace qvfuzz {

class WiringCatalog : public ComponentCatalog {
public:
  WiringCatalog() {
    mTimer.setClassName("Timer");
    mTimer.setName("Timer");
    mTimer.setPropertyStrings("speed/f/s/5/0/100 label/s/t/hi fire/n/n");
    mTimer.setEventNames("tick done");
    mDot.setClassName("Dot");
    mDot.setName("Dot");
    mDot.setPropertyStrings("rate/i/s/2/0/50");
    mDot.setEventNames("fired");
    mDot.setAttachPointSet(AttachPointSet(0.05f, 0.05f, math::Point(0.0f, 0.0f, 0.0f)));
    mDot.setWeight(3);
    mDot.setModelName("dot.cob");
    mBar.setClassName("Bar");
    mBar.setName("Bar");
    mBar.setAttachPointSet(AttachPointSet(0.15f, 0.05f, math::Point(0.0f, 0.0f, 0.0f)));
    mBar.setWeight(8);
    mBar.setModelName("bar.cob");
  }

  const ComponentProxy* findProxy(const std::string& className) const override {
    if (const PhysicalProxy* physical = findPhysicalProxy(className)) return physical;
    return className == "Timer" ? &mTimer : nullptr;
  }
  const PhysicalProxy* findPhysicalProxy(const std::string& className) const override {
    if (className == "Dot") return &mDot;
    if (className == "Bar") return &mBar;
    return nullptr;
  }

  const LogicalProxy& timer() const { return mTimer; }
  const PhysicalProxy& dot() const { return mDot; }
  const PhysicalProxy& bar() const { return mBar; }

private:
  LogicalProxy mTimer;
  PhysicalProxy mDot;
  PhysicalProxy mBar;
};

}  // namespace qvfuzz

#endif
