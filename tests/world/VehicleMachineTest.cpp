/*
 * Loads script classes and checks that a vehicle's machine makes the chassis object its class
 * names, reads properties from it and fails cleanly when a step cannot be done. The chassis name
 * is written into the registry's plan first, because the rover class asks the plan for it while
 * loading. Later tests cover the proxy, which chooses between a chassis machine and a vehicle
 * machine by the class it finds in the file.
 */
#include "VehicleTest.h"

#include "support/LogCapture.h"
#include "util/RCPtr.h"
#include "world/ChassisVM.h"
#include "world/VMVehicleOrChassisProxy.h"
#include "world/VehicleVM.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class VehicleMachine : public worldtest::VehicleTest {
protected:
  void TearDown() override {
    // The machine goes first, so it does not outlive whatever the base fixture takes down.
    mVM.reset();
    VehicleTest::TearDown();
  }
  // A fresh VehicleVM loading the rover with the chassis class of the name.
  bool loadRover(const std::string& chassis) {
    plan().chassisName = chassis;
    mVM = std::make_unique<VehicleVM>();
    return mVM->loadVMF(kRover, false, VehicleVM::kVehicleSystemObject);
  }
  std::unique_ptr<VehicleVM> mVM;
};

TEST_F(VehicleMachine, TheVehicleClassNamesAChassisThatRunsBesideIt) {
  VehicleVM fresh;
  EXPECT_EQ(fresh.getChassisClassName(), "");
  EXPECT_TRUE(fresh.getChassisObject().isNull());
  ASSERT_TRUE(loadRover("HoverTest"));
  EXPECT_EQ(mVM->getName(), "Rover");
  EXPECT_EQ(mVM->getMainObject().getClassName(), "Rover");
  EXPECT_EQ(mVM->getChassisClassName(), "HoverTest");
  EXPECT_EQ(mVM->getChassisName(), "models/test-hover.cob");
  // The type of the output argument decides how the script's result is read: string, integer or
  // float.
  std::string type;
  int weight = 0;
  float drag = 0.0f;
  EXPECT_TRUE(mVM->getChassisProperty("getChassisType", type));
  EXPECT_TRUE(mVM->getChassisProperty("getChassisWeight", weight));
  EXPECT_TRUE(mVM->getChassisProperty("getDragConstant", drag));
  EXPECT_EQ(type, "HovercraftChassis");
  EXPECT_EQ(weight, 2000);
  EXPECT_FLOAT_EQ(drag, 2.5f);
  EXPECT_EQ(mVM->getStackOps().depth(), 0) << "nothing is left on the stack";
}

TEST_F(VehicleMachine, AFailedPropertyCallLeavesTheCallersValue) {
  ASSERT_TRUE(loadRover("WheelTest"));
  qvtest::LogCapture log("e");
  // Nonzero starting values, so that a failed call writing a default of 0 would show.
  float drag = 7.5f;
  int weight = 3;
  EXPECT_FALSE(mVM->getChassisProperty("getDragConstant", drag));
  EXPECT_FLOAT_EQ(drag, 7.5f);
  EXPECT_TRUE(log.contains("VehicleVM(Rover)::getChassisProperty(getDragConstant): can't call method on chassis "
                           "WheelTest.\n"));
  EXPECT_FALSE(mVM->getChassisProperty("getChassisType", weight)) << "a string is no integer";
  EXPECT_EQ(weight, 3);
}

TEST_F(VehicleMachine, InstantiationFailsWhereTheChassisCannotBeMade) {
  struct Case {
    const char* path;
    const char* chassis;
    const char* line;
    bool chassisMade;
  };
  // The cases stop at successive steps: the vehicle class cannot name a chassis, the named class
  // cannot be made, or the chassis is made but has no model name to give. Only in the last does a
  // chassis object remain, yet the chassis name stays empty and the stack is level in all three.
  const Case cases[] = {
      {kRover, "Nowhere", "VehicleVM::instantiateLoadedClass(Rover): can't instantiate chassis Nowhere\n", false},
      {"Tests/Nameless.vmf", "HoverTest", "VehicleVM::instantiateLoadedClass(Nameless): can't call getChassisName\n",
       false},
      {kRover, "NoModelTest",
       "VehicleVM(Rover)::getChassisProperty(getModelName): can't call method on chassis NoModelTest.\n", true},
  };
  for (const Case& c : cases) {
    plan().chassisName = c.chassis;
    VehicleVM vm;
    qvtest::LogCapture log("e");
    EXPECT_FALSE(vm.loadVMF(c.path, false, VehicleVM::kVehicleSystemObject)) << c.chassis;
    EXPECT_TRUE(log.contains(c.line)) << log.text();
    EXPECT_EQ(vm.getChassisObject().isObject(), c.chassisMade) << c.chassis;
    EXPECT_EQ(vm.getChassisName(), "") << c.chassis;
    EXPECT_EQ(vm.getStackOps().depth(), 0) << c.chassis;
  }
}

TEST_F(VehicleMachine, TheProxyPicksTheMachineByTheClass) {
  RCPtr<VMVehicleOrChassisProxy> chassis(new VMVehicleOrChassisProxy("Tests/LoneChassis.vmf"));
  ChassisVM* alone = dynamic_cast<ChassisVM*>(chassis->getVM());
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(chassis->getSystemObjectName(), "PhysicalComponentSystemObject");
  EXPECT_EQ(alone->getChassisObject(), alone->getMainObject()) << "the chassis class is the main object";
  EXPECT_EQ(alone->getChassisName(), "models/test-hover.cob");

  RCPtr<VMVehicleOrChassisProxy> vehicle(new VMVehicleOrChassisProxy(kRover));
  VirtualMachine* rover = vehicle->getVM();
  ASSERT_NE(rover, nullptr);
  // A vehicle machine is not a kind of chassis machine, so the two casts tell them apart.
  EXPECT_EQ(dynamic_cast<ChassisVM*>(rover), nullptr);
  ASSERT_NE(dynamic_cast<VehicleVM*>(rover), nullptr);
  EXPECT_EQ(vehicle->getSystemObjectName(), "VehicleSystemObject");
  // This test sets no chassis name, so it relies on the plan starting out with HoverTest.
  EXPECT_EQ(dynamic_cast<VehicleVM*>(rover)->getChassisClassName(), "HoverTest");

  // Capture begins before the proxy is built, so the load error is caught whichever call triggers
  // it.
  qvtest::LogCapture log("e");
  RCPtr<VMVehicleOrChassisProxy> missing(new VMVehicleOrChassisProxy("Tests/Missing.vmf"));
  EXPECT_EQ(missing->getVM(), nullptr);
  EXPECT_TRUE(log.contains("VMVehicleOrChassisProxy(Tests/Missing.vmf)::instantiate(): can't load class from VMF "
                           "file\n"));
}

}  // namespace
