/*
 * Lets script handlers change the handler lists while those lists are being run. A test puts a
 * lambda into one of the two hooks, and the script's handler calls a native method of
 * WorldTestHooks, which runs that lambda in the middle of the pass. The script's counters then
 * tell which handlers ran. Update handlers removed during a pass still run in it, while a timer
 * added during a pass runs in it only if its entry lies ahead of the current one.
 */
#include "WorldTest.h"

#include "support/LogCapture.h"
#include "vm/NativeFunction.h"
#include "vm/SystemClassRegistry.h"
#include "world/HandlerList.h"
#include "world/Thinking.h"
#include "world/TimerHandlerList.h"

#include <functional>
#include <memory>

namespace {

using worldtest::WorldTest;

// What the hooks of the running handler do.
std::function<void()> gOnRemove;
std::function<void()> gOnAddTimer;

// An empty hook turns the script's call into a no-op, so a test can clear it and run the same
// handler again without the side effect.
void nativeRemoveHandler(VirtualMachine&) {
  if (gOnRemove) gOnRemove();
}
void nativeAddTimer(VirtualMachine&) {
  if (gOnAddTimer) gOnAddTimer();
}

// WorldTestHooks as a system class whose methods run the hooks above. It
// lives for the process: loaded classes keep pointing at its table.
class Hooks : public SystemClassRegistry {
public:
  static constexpr int kSpecifier = 2;
  bool hasFunctionTable(const std::string& className) const override { return className == "WorldTestHooks"; }
  int getSpecifierFromSystemClassName(const std::string& className) const override {
    return className == "WorldTestHooks" ? kSpecifier : 0;
  }
  const NativeFunctionTable* getFunctionTable(int accessSpecifier) const override {
    return accessSpecifier == kSpecifier ? &mTable : nullptr;
  }

private:
  NativeFunctionTable mTable{{"removeHandler", &nativeRemoveHandler}, {"addTimer", &nativeAddTimer}};
};

class Reentrancy : public WorldTest {
protected:
  void SetUp() override {
    WorldTest::SetUp();
    static Hooks hooks;
    // The registry has to be in place before LoadVm, which is given the name WorldTestHooks as the
    // system class of the script.
    mPrevious = SystemClassRegistry::install(&hooks);
    mObject = std::make_unique<Scripted>();
    ASSERT_TRUE(object().LoadVm("Tests/Reentrant.vmf", "WorldTestHooks"));
  }
  // The hooks capture locals of the test body by reference and must not outlive it. The object
  // goes before the previous registry returns, so its machine does not outlast the registry it was
  // loaded with.
  void TearDown() override {
    gOnRemove = nullptr;
    gOnAddTimer = nullptr;
    mObject.reset();
    SystemClassRegistry::install(mPrevious);
    WorldTest::TearDown();
  }
  class Scripted : public Thinking {};
  Thinking& object() { return *mObject; }
  VirtualMachine& vm() { return *mObject->getVM(); }

private:
  std::unique_ptr<Scripted> mObject;
  SystemClassRegistry* mPrevious = nullptr;
};

TEST_F(Reentrancy, AHandlerThatRemovesItselfRunsThisTimeOnly) {
  const VmData self = handler(vm(), "tick");
  object().addUpdateHandler(self);
  gOnRemove = [&] { object().removeUpdateHandler(self); };
  qvtest::LogCapture log("e");
  object().think(0.1f);
  EXPECT_EQ(field(vm(), "runs"), 1);
  EXPECT_EQ(object().getUpdateHandlers().size(), 0);
  object().think(0.1f);
  EXPECT_EQ(field(vm(), "runs"), 1);
  EXPECT_FALSE(log.contains("not found")) << log.text();
}

TEST_F(Reentrancy, AHandlerRemovedByTheOneBeforeItStillRunsInThatPass) {
  const VmData second = handler(vm(), "other");
  object().addUpdateHandler(handler(vm(), "tick"));
  object().addUpdateHandler(second);
  gOnRemove = [&] { object().removeUpdateHandler(second); };
  object().think(0.0f);
  EXPECT_EQ(field(vm(), "runs"), 1);
  EXPECT_EQ(field(vm(), "others"), 1);
  // The second pass must not try to remove the same handler again. It shows that the removal did
  // take effect, only one pass late: "tick" reaches 2 and "other" stays at 1.
  gOnRemove = nullptr;
  object().think(0.0f);
  EXPECT_EQ(field(vm(), "runs"), 2);
  EXPECT_EQ(field(vm(), "others"), 1);
}

TEST_F(Reentrancy, ATimerRegisteredByAHandlerWithoutAFreeEntryRunsInTheSamePass) {
  TimerHandlerList& timers = *TimerHandlerList::getInstance();
  timers.addHandler(handler(vm(), "late"), 0.1f, false);
  int32_t added = 0;
  gOnAddTimer = [&] {
    // Adds a single timer however often the hook is called. A valid timer ID is not 0, so 0 can
    // stand for not added yet.
    if (added == 0) added = timers.addHandler(handler(vm(), "other"), 0.1f, false);
  };
  // The list holds one entry, so the new timer is appended as entry 1, ahead of the entry being
  // run. The pass reaches it with the same 0.2 seconds, which is more than its 0.1.
  timers.tick(0.2f);
  ASSERT_NE(added, 0);
  EXPECT_EQ(field(vm(), "runs"), 1);
  EXPECT_EQ(field(vm(), "others"), 1) << "the appended entry was reached in the same pass";
  EXPECT_EQ(timers.size(), 2u);
}

TEST_F(Reentrancy, ATimerThatTakesAnEarlierFreeEntryWaitsForTheNextFrame) {
  TimerHandlerList& timers = *TimerHandlerList::getInstance();
  const int32_t first = timers.addHandler(handler(vm(), "other"), 5.0f, false);
  timers.addHandler(handler(vm(), "late"), 0.1f, false);
  ASSERT_TRUE(timers.removeHandler(first));  // entry 0 is free now
  gOnAddTimer = [&] { timers.addHandler(handler(vm(), "other"), 0.1f, false); };
  // "late" runs from entry 1 and its new timer takes the free entry 0, which this pass has already
  // gone by. It therefore runs in the next tick.
  timers.tick(0.2f);
  EXPECT_EQ(field(vm(), "others"), 0);
  gOnAddTimer = nullptr;
  timers.tick(0.2f);
  EXPECT_EQ(field(vm(), "others"), 1);
}

}  // namespace
