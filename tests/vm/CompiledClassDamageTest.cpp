// A class compiled by the compiler command, damaged at random: byte
// changes, cuts and runs of the file copied over other places. Every copy
// is loaded into a machine and, when it loads, called into; none may let
// an exception out of the machine or upset the sanitizers.

#include "IcecSupport.h"
#include "VmfTestSupport.h"

#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "util/PlumtrexException.h"
#include "vm/ICEfunc.h"
#include "vm/VirtualMachine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <random>
#include <string>
#include <vector>

namespace {

const char kClassName[] = "Damaged";
const char kClassFile[] = "Vehicles/Damaged.vmf";
constexpr int kCopies = 3000;
constexpr int32_t kTicksPerCall = 2000;

class CompiledClassDamage : public qvtest::GameFolderTest {
protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    forget(kClassName);
    const std::string source = mDataDir + "/Vehicles/Damaged.ice";
    ASSERT_EQ(0, mkdir((mDataDir + "/Vehicles").c_str(), 0700));
    ASSERT_TRUE(qvtest::writeFile(source, qvtest::readFile(qvtest::sourceDir() + "/tests/vm/ice/Damaged.ice")));
    ASSERT_EQ("", qvtest::compileWithIcec(source));
    mWhole = qvtest::readFile(mDataDir + "/" + kClassFile);
    ASSERT_FALSE(mWhole.empty());
  }

  // Loads the file now in the game folder into a fresh machine and calls
  // each function of the class; true when it loaded.
  bool loadAndCall(const std::string& bytes) {
    if (!qvtest::writeFile(mDataDir + "/" + kClassFile, bytes)) return false;
    // The machine and the class go however the copy ends, so one copy
    // never decides what the next one finds.
    struct Machine {
      Machine() : id(VirtualMachine::create()), vm(VirtualMachine::findByID(id)) {}
      ~Machine() {
        VirtualMachine::destroyByID(id);
        if (VmCodeManager::getInstance().getCode(kClassName)) VmCodeManager::getInstance().erase(kClassName);
      }
      int16_t id;
      VirtualMachine* vm;
    } machine;
    if (machine.vm == nullptr) return false;
    machine.vm->setMaxTicks(kTicksPerCall);
    if (!machine.vm->loadVMF(kClassFile)) return false;
    ICEfunc<int> sum(machine.vm, "sum");
    ICEfunc<std::string> label(machine.vm, "label");
    ICEfunc<float> weight(machine.vm, "weight");
    return true;
  }

  std::string mWhole;
};

// One random change of the file: a few bytes set anew, a cut, or a run of
// its bytes copied over another place.
std::string damage(const std::string& whole, std::mt19937& random) {
  std::string bytes = whole;
  auto anywhere = [&](size_t end) { return std::uniform_int_distribution<size_t>(0, end - 1)(random); };
  switch (random() % 3) {
    case 0: {
      const int changes = 1 + static_cast<int>(random() % 4);
      for (int i = 0; i < changes; ++i) bytes[anywhere(bytes.size())] = static_cast<char>(random() & 0xFF);
      break;
    }
    case 1:
      bytes.resize(anywhere(bytes.size()));
      break;
    default: {
      const size_t from = anywhere(bytes.size());
      const size_t to = anywhere(bytes.size());
      const size_t length = 1 + random() % 24;
      const std::string run = whole.substr(from, length);
      bytes.replace(to, std::min(run.size(), bytes.size() - to), run);
      break;
    }
  }
  return bytes;
}

}  // namespace

TEST_F(CompiledClassDamage, TheWholeClassLoadsQuietlyAndAnswers) {
  qvtest::LogCapture log("ew");
  const int16_t id = VirtualMachine::create();
  VirtualMachine* vm = VirtualMachine::findByID(id);
  ASSERT_NE(nullptr, vm);
  ASSERT_TRUE(vm->loadVMF(kClassFile));
  ICEfunc<int> sum(vm, "sum");
  EXPECT_EQ(165, sum.getResult());
  ICEfunc<std::string> label(vm, "label");
  EXPECT_EQ("rover-ove", label.getResult());
  ICEfunc<float> weight(vm, "weight");
  EXPECT_FLOAT_EQ(3.5f, weight.getResult());
  VirtualMachine::destroyByID(id);
  EXPECT_EQ("", log.text());
}

TEST_F(CompiledClassDamage, DamagedCopiesAreRefusedOrRunWithoutEndingTheProgram) {
  qvtest::LogCapture quiet("");
  qvtest::AssertRecorder assertions;
  std::mt19937 random(27);
  int loaded = 0;
  for (int copy = 0; copy < kCopies; ++copy) {
    const std::string bytes = damage(mWhole, random);
    try {
      if (loadAndCall(bytes)) ++loaded;
    } catch (const std::exception& error) {
      ADD_FAILURE() << "copy " << copy << ": " << error.what();
    } catch (const PlumtrexException& error) {
      ADD_FAILURE() << "copy " << copy << ": " << error.getMessage();
    } catch (...) {
      ADD_FAILURE() << "copy " << copy << ": an exception of another kind";
    }
  }
  // Some damage falls where it changes nothing that matters.
  EXPECT_GT(loaded, 0);
  EXPECT_LT(loaded, kCopies);
}
