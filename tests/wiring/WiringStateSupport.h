#ifndef QV_TESTS_WIRING_WIRINGSTATESUPPORT_H
#define QV_TESTS_WIRING_WIRINGSTATESUPPORT_H

#include "support/EventKeeper.h"
#include "wiring/LogicalProxy.h"
#include "wiring/PhysicalProxy.h"
#include "wiring/MatchFacts.h"
#include "wiring/WiringState.h"
#include "wiring/support/WiringFixture.h"

#include "wiring/support/PrototypeTable.h"

#include <memory>
#include <string>
#include <vector>

namespace qvtest {

// The match setup as the wiring sees it: a user name and a category that
// the test sets, and how often each was asked for.
class RecordingMatchHost : public MatchFacts {
public:
  std::string getCurrentUserName() override {
    ++mUserQuestions;
    return mUser;
  }
  std::string getCurrentCategory() override {
    ++mCategoryQuestions;
    return mCategory;
  }
  std::string mUser;
  std::string mCategory;
  int mUserQuestions = 0;
  int mCategoryQuestions = 0;
};

// A wiring test with a vehicle to work on: the fixture catalogue's texts
// of wires and obsolete parts, a component catalogue the test fills, the
// test's game folder as the asset tree's root, a recording match host and
// an empty event queue.
class WiringStateTest : public WiringTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Catalogue prototypes (a class added again is replaced): properties as
  // a blank-separated list of descriptions, events blank-separated.
  void addLogic(const std::string& className, const std::string& properties, const std::string& events) {
    mCatalog.addLogical(className, properties, events);
  }
  void addPhysical(const std::string& className, const std::string& properties, const std::string& events,
                   float xWidth = 0.05f, float yWidth = 0.05f) {
    mCatalog.addPhysical(className, xWidth, yWidth, properties, events, 5);
  }
  const ComponentProxy* findPrototype(const std::string& className) const { return mCatalog.findProxy(className); }
  void removePrototype(const std::string& className) { mCatalog.remove(className); }
  // A copy of a catalogue prototype with a new ID, added to the vehicle.
  LogicalProxy* addComponent(WiringState& state, const std::string& className);
  // A grid of one set width x height centred at the origin, at height 0.
  static APGridList makeGrid(float width, float height);

  // The events queued so far, in order; the queue is emptied.
  std::vector<Event> takeEvents();
  // A file of the game folder, whole ("" when missing).
  std::string readGameFile(const std::string& name) const;
  bool gameFileExists(const std::string& name) const;

  RecordingMatchHost mHost;
  PrototypeTable mCatalog;

private:
  std::string mSavedRoot;
  MatchFacts* mSavedHost = nullptr;
};

}  // namespace qvtest

#endif
