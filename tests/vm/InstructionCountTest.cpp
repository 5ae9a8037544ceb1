// The instructions the machine charges for compiled ICE: every function of
// the test programs, compiled with the compiler command and run once to its
// end and once in slices of a small budget, against a table recorded from
// the machine (InstructionCounts.txt). A row gives the exit state, the
// instructions counted in the class's code, the same under a short tick
// limit, the run budget's slices and the instructions they charged, and what
// the heap holds afterwards (items in
// use and the size of its reference table), so a faster interpreter that
// charges, stops or allocates differently fails here.
//
// With QV_WRITE_INSTRUCTION_COUNTS set to a path, the rows measured are
// written there as a new table.

#include "CompiledVehicle.h"
#include "support/TestHome.h"
#include "util/RCPtr.h"
#include "vm/CallFrame.h"
#include "vm/CallStack.h"
#include "vm/ExitState.h"
#include "vm/StackOps.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kTicks = 20000;
constexpr int32_t kSlice = 5;
constexpr int32_t kShortTicks = 23;
// A sliced run that has charged this much is cut: maxTicks counts within one
// run, so a runaway loop never ends in slices.
constexpr int64_t kSlicedLimit = 3 * kTicks;

struct Call {
  std::string method;
  int32_t argument;  // pushed when the method takes one
  bool hasArgument;
};

struct Program {
  std::string source;  // relative to the source tree
  std::string className;
  std::vector<Call> calls;
};

std::vector<Program> programs() {
  std::vector<Program> list;
  for (const char* name : {"Arithmetic", "Control", "Strings", "Builtins", "Arrays", "Objects", "Handlers", "Runaway"}) {
    list.push_back({std::string("tests/language/ice/") + name + ".ice", name, {{"check", 0, false}}});
  }
  // The results corpus: its functions in the order of its table.
  std::ifstream in(qvtest::sourceDir() + "/tests/language/corpus/expected.txt");
  std::map<std::string, size_t> index;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::string name = line.substr(0, line.find(' '));
    const size_t dot = name.find('.');
    const std::string cls = name.substr(0, dot);
    if (index.count(cls) == 0) {
      index[cls] = list.size();
      list.push_back({"tests/language/corpus/" + cls + ".ice", cls, {}});
    }
    list[index[cls]].calls.push_back({name.substr(dot + 1), 0, false});
  }
  list.push_back({"tests/language/corpus/Runaway.ice", "Runaway", {{"spin", 0, false}}});
  // The benchmark's jobs at small sizes.
  list.push_back({"bench/ice/Bench.ice",
                  "Bench",
                  {{"fib", 12, true}, {"count", 300, true}, {"calls", 200, true}, {"build", 150, true}}});
  return list;
}

RCPtr<VmCode> compileAndLoad(const std::string& folder, const Program& program) {
  std::string error;
  RCPtr<VmCode> code = qvtest::compileVehicleClass(folder, program.className, program.source, error);
  if (code.get() == nullptr) ADD_FAILURE() << program.source << ": " << error;
  return code;
}

// Enters the method on the object as a native caller does; false when the
// class has no such method.
bool enter(VirtualMachine& vm, VmCode& code, const VmClass& cls, const VmData& object, const Call& call) {
  const int32_t method = cls.findMethod(call.method);
  if (method < 0) return false;
  vm.getStackOps().getOperandStack().clear();
  vm.getCallStack().clear();
  vm.setCode(&code);
  if (!vm.getCallStack().push(0, &code) || !vm.getCallStack().push(CallFrame::kNativeReturn, &code)) return false;
  if (!vm.enterMethod(cls, method)) return false;
  if (call.hasArgument) vm.getStackOps().pushInt(call.argument);
  vm.getStackOps().push(object);
  vm.setRunning(true);
  return true;
}

std::string heapPart(VirtualMachine& vm) {
  return "heap " + std::to_string(vm.getHeap().getAllocatedSize()) + " refs " +
         std::to_string(vm.getHeap().getPool().getRefTableSize());
}

// The rows of one program: one per call, "Class.method: ...".
std::vector<std::string> measure(VmCode& code, const Program& program) {
  std::vector<std::string> rows(program.calls.size());
  VmClass* cls = code.getClass(program.className, false);
  if (cls == nullptr) {
    ADD_FAILURE() << "no class " << program.className;
    return rows;
  }
  {
    // Each call run to its end.
    VirtualMachine vm;
    vm.setMaxTicks(kTicks);
    vm.setCode(&code);
    if (!vm.allocateObject(cls->getID())) return rows;
    const VmData object = vm.getStackOps().pop();
    for (size_t i = 0; i < program.calls.size(); ++i) {
      const Call& call = program.calls[i];
      rows[i] = program.className + "." + call.method + ":";
      if (!enter(vm, code, *cls, object, call)) {
        rows[i] += " no method";
        continue;
      }
      const int64_t before = code.getTotalInstructions();
      const int32_t state = vm.run(0);
      rows[i] += " state " + std::to_string(state) + " counted " + std::to_string(code.getTotalInstructions() - before) +
                 " " + heapPart(vm);
    }
  }
  {
    // The same calls under a tick limit that ends most of them part-way,
    // wherever it falls.
    VirtualMachine vm;
    vm.setMaxTicks(kShortTicks);
    vm.setCode(&code);
    if (!vm.allocateObject(cls->getID())) return rows;
    const VmData object = vm.getStackOps().pop();
    for (size_t i = 0; i < program.calls.size(); ++i) {
      if (!enter(vm, code, *cls, object, program.calls[i])) continue;
      const int64_t before = code.getTotalInstructions();
      const int32_t state = vm.run(0);
      rows[i] += " limited state " + std::to_string(state) + " counted " +
                 std::to_string(code.getTotalInstructions() - before) + " " + heapPart(vm);
    }
  }
  {
    // The same calls on a new machine, in slices of the budget.
    VirtualMachine vm;
    vm.setMaxTicks(kTicks);
    vm.setCode(&code);
    if (!vm.allocateObject(cls->getID())) return rows;
    const VmData object = vm.getStackOps().pop();
    for (size_t i = 0; i < program.calls.size(); ++i) {
      if (!enter(vm, code, *cls, object, program.calls[i])) continue;
      int32_t slices = 0;
      int64_t charged = 0;
      int32_t state = EXIT_COUNTEXPIRED;
      while (state == EXIT_COUNTEXPIRED && charged < kSlicedLimit) {
        state = vm.run(kSlice);
        charged += vm.getLastRunCount();
        ++slices;
      }
      rows[i] += " sliced " + std::to_string(slices) + " charged " + std::to_string(charged) + " state " +
                 std::to_string(state) + " " + heapPart(vm);
    }
  }
  return rows;
}

std::vector<std::string> expectedRows() {
  std::vector<std::string> rows;
  std::ifstream in(qvtest::sourceDir() + "/tests/vm/InstructionCounts.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] != '#') rows.push_back(line);
  }
  return rows;
}

TEST(InstructionCount, TheCorpusIsChargedAsRecorded) {
  const std::string folder = qvtest::makeTempDir("qvcounts");
  ASSERT_EQ(0, ::mkdir((folder + "/Vehicles").c_str(), 0700));
  std::vector<std::string> measured;
  for (const Program& program : programs()) {
    RCPtr<VmCode> code = compileAndLoad(folder, program);
    ASSERT_TRUE(code.get() != nullptr) << program.source;
    for (const std::string& row : measure(*code, program)) measured.push_back(row);
  }
  if (const char* path = std::getenv("QV_WRITE_INSTRUCTION_COUNTS")) {
    std::ofstream out(path);
    out << "# Class.method: state, instructions counted, heap items in use and reference-table size after\n"
           "# the call; the same on a machine with a tick limit of 23; then on a new machine in slices of a\n"
           "# budget of 5.\n";
    for (const std::string& row : measured) out << row << "\n";
  }
  const std::vector<std::string> expected = expectedRows();
  ASSERT_EQ(expected.size(), measured.size());
  for (size_t i = 0; i < measured.size(); ++i) EXPECT_EQ(expected[i], measured[i]);
}

}  // namespace
