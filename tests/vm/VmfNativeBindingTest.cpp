/*
 * Checks how system classes are tied to native functions when their compiled files load. A fake
 * registry installs itself as the current one and offers a single function table; the fixture
 * writes the class files, and the tests load VehicleSystemObject through the class manager and
 * look at the code its methods lead to. The registry has to be installed before the class is
 * loaded, because binding happens during the load.
 */
#include "VmfTestSupport.h"

#include "support/LogCapture.h"
#include "vm/SystemClassRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using qvtest::VmfBuilder;

namespace {

void nativeNothing(VirtualMachine&) {}

// Two system classes: the root GeneralSystemObject (bit 1, no table of its
// own) and VehicleSystemObject (bit 4), whose table also holds the root's
// built-ins.
class FakeSystemClasses : public SystemClassRegistry {
public:
  // The table keeps bare c_str pointers, so it is filled from the member copy of the names and not
  // from the argument, which may be a temporary. mNames is const and declared before mTable, so
  // the strings stay in place and outlive the table.
  explicit FakeSystemClasses(const std::vector<std::string>& names) : mNames(names) {
    for (const std::string& name : mNames) mTable.push_back(NativeFunction{name.c_str(), &nativeNothing});
    mPrevious = install(this);
  }
  // Puts back the registry found at construction, so that none of a test's own stays installed
  // after it.
  ~FakeSystemClasses() override { install(mPrevious); }

  bool hasFunctionTable(const std::string& className) const override { return className == "VehicleSystemObject"; }
  int getSpecifierFromSystemClassName(const std::string& className) const override {
    if (className == "GeneralSystemObject") return 1;
    if (className == "VehicleSystemObject") return 4;
    return 0;
  }
  // 5 is 1 | 4, the root's bit together with that of VehicleSystemObject; either bit alone gives
  // no table.
  const NativeFunctionTable* getFunctionTable(int accessSpecifier) const override {
    return accessSpecifier == 5 ? &mTable : nullptr;
  }

  const std::vector<std::string> mNames;
  NativeFunctionTable mTable;

private:
  SystemClassRegistry* mPrevious;
};

class VmfNativeBinding : public qvtest::GameFolderTest {
protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    VmfBuilder general;
    general.defineClass(1, "GeneralSystemObject", 0, {0, 0}, {0, 1}).method(0, "displayString", 0, 0, {VMSTRING});
    writeClass("Include", "GeneralSystemObject", general.code("\xAF").bytes());
  }

  // Include/VehicleSystemObject.vmf with the given methods after the root's;
  // its class numbers leave gaps, as the compiler's class IDs do.
  void writeVehicleClass(const std::vector<std::string>& methods) {
    VmfBuilder vehicle;
    vehicle.externalClass(7, "GeneralSystemObject");
    // ID 0 is the root's displayString, so the class's own methods count from 1: two names give
    // the range 1 to 3, with IDs 1 and 2.
    vehicle.defineClass(3, "VehicleSystemObject", 7, {0, 0}, {1, static_cast<uint16_t>(1 + methods.size())});
    for (size_t i = 0; i < methods.size(); ++i) vehicle.method(static_cast<uint16_t>(1 + i), methods[i], 0);
    writeClass("Include", "VehicleSystemObject", vehicle.code("\xAF").bytes());
  }

  // The code location of a method as the four bytes of a native body there.
  static constexpr size_t kNativeBody = 4;  // INVOKENATIVE, two operand bytes, RETURN
  // Finds the method's start through the class's method table and copies the four bytes there. A
  // start too near the end or outside the code gives an empty vector, so the caller's comparison
  // fails without a read out of bounds.
  static std::vector<uint8_t> bodyOf(const VmClass& cls, int methodID, const VmCode& code) {
    VmCodeAddress where;
    cls.getMethodOffset(methodID, where);
    EXPECT_EQ(where.getCode(), &code) << cls.getName() << "." << cls.getMethodName(methodID);
    const std::vector<uint8_t>& bytes = code.getCodeBytes();
    if (where.offset < 0 || static_cast<size_t>(where.offset) + kNativeBody > bytes.size()) return {};
    return std::vector<uint8_t>(bytes.begin() + where.offset, bytes.begin() + where.offset + kNativeBody);
  }
};

}  // namespace

TEST_F(VmfNativeBinding, SystemClassesGetAShadowThatRunsNativeMethods) {
  FakeSystemClasses system({"displayString", "fire", "getSpeed"});
  writeVehicleClass({"getSpeed", "fire"});
  VmClassID id = kNoClassID;
  ASSERT_EQ(VmCodeManager::getInstance().loadClass("VehicleSystemObject", id), VmCodeManager::kFound);
  RCPtr<VmCode> code = VmCodeManager::getInstance().getCode("VehicleSystemObject");

  VmClass* vehicle = code->getClass("VehicleSystemObject", false);
  VmClass* shadow = code->getClass("ShadowVehicleSystemObject", false);
  VmClass* general = code->getClass("GeneralSystemObject", false);
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->getParentID(), vehicle->getID());
  EXPECT_EQ(shadow->getVTable(), &system.mTable);
  EXPECT_EQ(vehicle->getVTable(), nullptr);
  EXPECT_EQ(code->getClassTable().getName(code->getClassCount() - 1), "ShadowVehicleSystemObject");

  // The operand is the function's position in the registry's table, low byte first, and is matched
  // by name: getSpeed has method ID 1 but table index 2, fire has ID 2 but index 1.
  const std::vector<uint8_t> display = {170, 0, 0, 175};
  const std::vector<uint8_t> fire = {170, 1, 0, 175};
  const std::vector<uint8_t> speed = {170, 2, 0, 175};
  EXPECT_EQ(bodyOf(*shadow, 0, *code), display);
  EXPECT_EQ(bodyOf(*shadow, 1, *code), speed);
  EXPECT_EQ(bodyOf(*shadow, 2, *code), fire);
  EXPECT_EQ(bodyOf(*vehicle, 1, *code), speed);
  // The root's method, loaded from its own file, now runs the new stub.
  EXPECT_EQ(bodyOf(*general, 0, *code), display);
}

// jump has ID 1 and no entry in the table. displayString (0) is bound before it, then jump stops
// the class, and getSpeed (2) keeps its compiled offset although the table lists it. The load
// itself still succeeds.
TEST_F(VmfNativeBinding, AMethodWithoutNativeFunctionStopsItsClass) {
  FakeSystemClasses system({"displayString", "getSpeed"});
  writeVehicleClass({"jump", "getSpeed"});
  qvtest::LogCapture log;
  VmClassID id = kNoClassID;
  ASSERT_EQ(VmCodeManager::getInstance().loadClass("VehicleSystemObject", id), VmCodeManager::kFound);
  RCPtr<VmCode> code = VmCodeManager::getInstance().getCode("VehicleSystemObject");
  EXPECT_TRUE(
      log.contains("VmCode::patchMethodsInClass: Printing erroneous vft...\n  displayString\n  getSpeed\n"
                   "VmCode::patchMethodsInClass: Function jump not found in native code!\n"));

  VmClass* vehicle = code->getClass("VehicleSystemObject", false);
  VmCodeAddress where;
  vehicle->getMethodOffset(2, where);
  EXPECT_EQ(where.offset, 0);  // after the missing one: as compiled
  EXPECT_EQ(bodyOf(*vehicle, 0, *code), (std::vector<uint8_t>{170, 0, 0, 175}));
}

// With no registry there is no shadow class, and the code stays at the one byte the fixture wrote:
// no native bodies are appended.
TEST_F(VmfNativeBinding, WithoutRegistryNothingIsBound) {
  writeVehicleClass({"getSpeed"});
  VmClassID id = kNoClassID;
  ASSERT_EQ(VmCodeManager::getInstance().loadClass("VehicleSystemObject", id), VmCodeManager::kFound);
  RCPtr<VmCode> code = VmCodeManager::getInstance().getCode("VehicleSystemObject");
  EXPECT_EQ(code->getClass("ShadowVehicleSystemObject", false), nullptr);
  EXPECT_EQ(code->getCodeBytes().size(), 1u);
}
