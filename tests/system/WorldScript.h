#ifndef QV_TESTS_SYSTEM_WORLDSCRIPT_H
#define QV_TESTS_SYSTEM_WORLDSCRIPT_H

#include "IceCall.h"
#include "ScriptFolder.h"
#include "WorldPrograms.h"

#include "vm/VirtualMachine.h"
#include "world/AbstractWorldObject.h"

#include <gtest/gtest.h>

#include <string>

class Moving;
class Vehicle;

namespace qvtest {

// The world-facing programs compiled into a game folder of the test's own,
// and a scenario machine whose owner is a moving object registered in the
// object pool. The pool, the timers, the collision maps and the current
// collision are emptied afterwards.
class WorldScript : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // A new moving object in the Visible and Moving lists.
  ObjectID addMoving(Moving** made = nullptr);
  // A new vehicle with a chassis of the type in the Visible, Moving and
  // Thinking lists.
  ObjectID addVehicle(int chassisType, Vehicle** made = nullptr);
  // Loads the program into the machine, owned by the object.
  void load(TestMachine& machine, const std::string& vmf, const char* systemObject, ObjectID owner);

  template <class T, class... Args>
  T call(const std::string& method, Args... args) {
    return callMain<T>(vm.get(), method, args...);
  }
  template <class T, class... Args>
  T callOn(TestMachine& machine, const std::string& method, Args... args) {
    return callMain<T>(machine.get(), method, args...);
  }

  template <class... Args>
  void run(const std::string& method, Args... args) {
    callSub(vm.get(), method, args...);
  }
  template <class... Args>
  void runOn(TestMachine& machine, const std::string& method, Args... args) {
    callSub(machine.get(), method, args...);
  }

  ScriptFolder folder;
  TestMachine vm;
  std::string probe;
  std::string pusher;
  std::string keyReader;
  std::string vehicleProbe;
  std::string driver;
  ObjectID ownerID = 0;
  Moving* owner = nullptr;
};

}  // namespace qvtest

#endif
