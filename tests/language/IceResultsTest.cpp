// ICE programs with a table of results: every program of tests/language/corpus is compiled with
// the compiler command and run in the virtual machine, and each function
// named in corpus/expected.txt must give its result there.

#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "util/linux/vesk_paths.h"
#include "vm/ExitState.h"
#include "vm/ICEfunc.h"
#include "vm/ICEsub.h"
#include "vm/VirtualMachine.h"
#include "vm/VmCodeManager.h"

#include <gtest/gtest.h>


#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kCorpus = qvtest::sourceDir() + "/tests/language/corpus";

struct Expectation {
  std::string function;
  std::string type;
  std::string value;
};

// class -> the functions to call in it, in file order.
std::map<std::string, std::vector<Expectation>> readExpectations() {
  std::map<std::string, std::vector<Expectation>> result;
  std::ifstream in(kCorpus + "/expected.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string name, type, value;
    words >> name >> type;
    std::getline(words >> std::ws, value);
    const size_t dot = name.find('.');
    result[name.substr(0, dot)].push_back({name.substr(dot + 1), type, value});
  }
  return result;
}

// Compiles corpus sources into the folder with the compiler command; the
// compiler's messages are the answer, empty when all compiled.
std::string compile(const std::string& folder, const std::vector<std::string>& classes) {
  const qvtest::ChildResult result = qvtest::runInChild([&]() {
    std::vector<std::string> storage = {QV_ICEC_PATH, "--game", qvtest::gameDir()};
    for (const std::string& name : classes) {
      const std::string copy = folder + "/" + name + ".ice";
      if (!qvtest::writeFile(copy, qvtest::readFile(kCorpus + "/" + name + ".ice"))) return 3;
      storage.push_back(copy);
    }
    return qvtest::execProgram(storage);
  });
  if (result.exited && result.status == 0) return std::string();
  return result.err.empty() ? "the compiler command failed" : result.err;
}

class IceResults : public testing::Test {
protected:
  void SetUp() override {
    mFolder = qvtest::makeTempDir("qvcorpus");
    setenv("QUINTAVER_DATA", mFolder.c_str(), 1);
    vesk_initpaths("qv_language_tests");
  }
  void TearDown() override {
    VmCodeManager& manager = VmCodeManager::getInstance();
    for (const std::string& name : mLoaded) {
      if (manager.getCode(name)) manager.erase(name);
    }
    unsetenv("QUINTAVER_DATA");
  }

  // A machine with the class of a corpus file as its main object.
  VirtualMachine* load(const std::string& name) {
    const int16_t id = VirtualMachine::create();
    mMachines.push_back(id);
    VirtualMachine* vm = VirtualMachine::findByID(id);
    if (vm == nullptr) return nullptr;
    mLoaded.push_back(name);
    return vm->loadVMF(mFolder + "/" + name + ".vmf", true) ? vm : nullptr;
  }

  ~IceResults() override {
    for (int16_t id : mMachines) VirtualMachine::destroyByID(id);
  }

  std::string mFolder;
  std::vector<std::string> mLoaded;
  std::vector<int16_t> mMachines;
};

TEST_F(IceResults, EveryProgramCompilesAndGivesItsResults) {
  const auto expectations = readExpectations();
  ASSERT_FALSE(expectations.empty());
  std::vector<std::string> classes;
  for (const auto& entry : expectations) classes.push_back(entry.first);
  ASSERT_EQ("", compile(mFolder, classes));

  for (const auto& [className, calls] : expectations) {
    VirtualMachine* vm = load(className);
    ASSERT_NE(nullptr, vm) << className;
    for (const Expectation& call : calls) {
      SCOPED_TRACE(className + "." + call.function);
      if (call.type == "integer") {
        ICEfunc<int> result(vm, call.function);
        ASSERT_TRUE(result.succeeded());
        EXPECT_EQ(std::stoll(call.value), result.getResult());
      } else if (call.type == "float") {
        ICEfunc<float> result(vm, call.function);
        ASSERT_TRUE(result.succeeded());
        EXPECT_NEAR(std::stod(call.value), result.getResult(), 1e-4);
      } else if (call.type == "string") {
        ICEfunc<std::string> result(vm, call.function);
        ASSERT_TRUE(result.succeeded());
        EXPECT_EQ(call.value, result.getResult());
      } else if (call.type == "boolean") {
        ICEfunc<bool> result(vm, call.function);
        ASSERT_TRUE(result.succeeded());
        EXPECT_EQ(call.value == "true", result.getResult());
      } else {
        ADD_FAILURE() << "unknown result type " << call.type;
      }
      EXPECT_TRUE(vm->getStackOps().isEmpty());
    }
  }
}

TEST_F(IceResults, TheRunBudgetEndsARunawayLoop) {
  ASSERT_EQ("", compile(mFolder, {"Runaway"}));
  VirtualMachine* vm = load("Runaway");
  ASSERT_NE(nullptr, vm);
  vm->setMaxTicks(5000);
  ICEfunc<int> spin(vm, "spin");
  EXPECT_FALSE(spin.succeeded());
  EXPECT_EQ(EXIT_MAXTICKS, spin.getExitState());
  EXPECT_TRUE(vm->getStackOps().isEmpty());
  // The machine answers again afterwards, and the loop ran until stopped.
  ICEfunc<int> again(vm, "spin");
  EXPECT_EQ(EXIT_MAXTICKS, again.getExitState());
}

TEST_F(IceResults, InitsWithParametersOfTheirOwnLoadWithoutErrorLines) {
  // Shape, Rect and Square each take other parameters in init: each init is
  // a method of its own class, so loading and running them reports nothing.
  ASSERT_EQ("", compile(mFolder, {"Shapes"}));
  qvtest::LogCapture log("e");
  VirtualMachine* vm = load("Shapes");
  ASSERT_NE(nullptr, vm);
  ICEfunc<float> total(vm, "total");
  ASSERT_TRUE(total.succeeded());
  EXPECT_NEAR(22.0f, total.getResult(), 1e-4);
  ICEfunc<std::string> names(vm, "names");
  ASSERT_TRUE(names.succeeded());
  EXPECT_EQ("shape r|square q", names.getResult());
  EXPECT_EQ("", log.text());
}

}  // namespace
