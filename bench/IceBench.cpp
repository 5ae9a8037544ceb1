// Compiled ICE against Lua 5.4: the same four jobs (a recursive fib(27), a
// loop of ten million steps, a million calls of a one-line sub, twenty
// thousand appends of one character) run as compiled ICE in the virtual
// machine and as Lua in the lua5.4 interpreter, each timed on its own work,
// three times each in one run; the best times and their ratio are printed at
// the end. Then the compiler's speed in source lines per second. Needs the
// built game folder (grammar tables and catalogue).

#include "icec/IceCompileCommand.h"
#include "util/RCPtr.h"
#include "vm/CallFrame.h"
#include "vm/CallStack.h"
#include "vm/ExitState.h"
#include "vm/StackOps.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int32_t kFib = 27;
constexpr int32_t kFibResult = 196418;
constexpr int32_t kLoop = 10000000;
// The sum of i mod 7 for i = 1 to 10^7: 1428571 whole rounds of 21, then 1 + 2 + 3.
constexpr int32_t kLoopSum = 1428571 * 21 + 6;
constexpr int32_t kCalls = 1000000;
constexpr int32_t kBuild = 20000;
constexpr int kRepetitions = 3;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The benchmark source copied into a folder of its own under the temporary
// directory, where the compiler may read and write.
std::string sourcePath() {
  static const std::string path = [] {
    char folder[] = "/tmp/qvbench-XXXXXX";
    if (!::mkdtemp(folder)) return std::string();
    const std::string vehicles = std::string(folder) + "/Vehicles";
    ::mkdir(vehicles.c_str(), 0700);
    const std::string file = vehicles + "/Bench.ice";
    std::ofstream(file) << readFile(QV_BENCH_SOURCE_DIR "/ice/Bench.ice");
    return file;
  }();
  return path;
}

bool compile(bool firstTime) {
  std::ostringstream out;
  std::ostringstream err;
  std::vector<std::string> args;
  if (firstTime) args = {"--game", QV_BENCH_GAME_DIR};
  args.push_back(sourcePath());
  return runIcec(args, out, err) == 0;
}

RCPtr<VmCode>& loadedCode() {
  static RCPtr<VmCode> code = [] {
    RCPtr<VmCode> loaded = new VmCode("Vehicles/Bench.vmf");
    if (!compile(true)) return RCPtr<VmCode>();
    std::string path = sourcePath();
    path.replace(path.size() - 4, 4, ".vmf");
    std::ifstream in(path, std::ios::binary);
    if (!loaded->Load(in)) return RCPtr<VmCode>();
    return loaded;
  }();
  return code;
}

// Calls the function of a new Bench object with one argument; its result,
// or the smallest integer when the call did not return.
int32_t call(const char* name, int32_t argument) {
  RCPtr<VmCode>& code = loadedCode();
  if (!code.get()) return std::numeric_limits<int32_t>::min();
  VmClass* cls = code->getClass("Bench", false);
  VirtualMachine vm;
  vm.setMaxTicks(std::numeric_limits<int32_t>::max());
  vm.setCode(code.get());
  vm.allocateObject(cls->getID());
  StackOps& stack = vm.getStackOps();
  const VmData object = stack.pop();
  vm.getCallStack().push(0, code.get());
  vm.getCallStack().push(CallFrame::kNativeReturn, code.get());
  vm.enterMethod(*cls, cls->findMethod(name));
  stack.pushInt(argument);
  stack.push(object);
  vm.setRunning(true);
  if (vm.run(0) != EXIT_RANUNTILRETURN) return std::numeric_limits<int32_t>::min();
  return stack.popInt();
}

void runIce(benchmark::State& state, const char* name, int32_t argument, int32_t expected) {
  for (auto _ : state) {
    const int32_t result = call(name, argument);
    if (result != expected) {
      state.SkipWithError("wrong result");
      return;
    }
    benchmark::DoNotOptimize(result);
  }
}

// Runs the Lua program, which times its own work with os.clock and writes
// the seconds; the benchmark's time is Lua's own, without the start-up.
void runLua(benchmark::State& state, const std::string& work) {
  const std::string program = "local t = os.clock() " + work + " io.write(os.clock() - t)";
  for (auto _ : state) {
    int pipes[2];
    if (::pipe(pipes) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipes[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipes[0]);
    const char* argv[] = {"lua5.4", "-e", program.c_str(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "lua5.4", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipes[1]);
    std::string seconds;
    char buffer[64];
    for (ssize_t n; (n = ::read(pipes[0], buffer, sizeof buffer)) > 0;) seconds.append(buffer, static_cast<size_t>(n));
    ::close(pipes[0]);
    int status = 0;
    if (spawned == 0) ::waitpid(child, &status, 0);
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || seconds.empty()) {
      state.SkipWithError("lua5.4 did not run");
      return;
    }
    state.SetIterationTime(std::strtod(seconds.c_str(), nullptr));
  }
}

void BM_IceFib(benchmark::State& state) { runIce(state, "fib", kFib, kFibResult); }
void BM_LuaFib(benchmark::State& state) {
  runLua(state, "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end fib(" +
                    std::to_string(kFib) + ")");
}
void BM_IceLoop(benchmark::State& state) { runIce(state, "count", kLoop, kLoopSum); }
void BM_LuaLoop(benchmark::State& state) {
  runLua(state, "local s = 0 for i = 1, " + std::to_string(kLoop) + " do s = s + i % 7 end");
}
void BM_IceCalls(benchmark::State& state) { runIce(state, "calls", kCalls, kCalls); }
void BM_LuaCalls(benchmark::State& state) {
  runLua(state,
         "local o = {total = 0} function o:tick(d) self.total = self.total + d end for i = 1, " +
             std::to_string(kCalls) + " do o:tick(1) end");
}
void BM_IceStrings(benchmark::State& state) { runIce(state, "build", kBuild, kBuild); }
void BM_LuaStrings(benchmark::State& state) {
  runLua(state, "local s = '' for i = 1, " + std::to_string(kBuild) + " do s = s .. string.char(65 + i % 26) end");
}

// Keeps the best time of each benchmark over its repetitions, for the
// ratios printed after the run.
class BestTimes : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      const std::string name = run.run_name.function_name;
      auto found = mBest.find(name);
      if (found == mBest.end() || seconds < found->second) mBest[name] = seconds;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The job's line: both best times and ICE's time as a multiple of Lua's.
  void printRatio(const char* job, const char* ice, const char* lua, double target) const {
    const auto iceTime = mBest.find(ice);
    const auto luaTime = mBest.find(lua);
    if (iceTime == mBest.end() || luaTime == mBest.end() || luaTime->second <= 0) {
      std::printf("%-30s no figures\n", job);
      return;
    }
    const double ratio = iceTime->second / luaTime->second;
    std::printf("%-30s ICE %9.4f s  Lua %9.4f s  ratio %7.2fx  (target %gx: %s)\n", job, iceTime->second,
                luaTime->second, ratio, target, ratio <= target ? "met" : "missed");
  }

private:
  std::map<std::string, double> mBest;
};

// The compiler: a whole compile of the source each iteration.
void BM_IceCompile(benchmark::State& state) {
  loadedCode();
  const std::string source = readFile(sourcePath());
  int64_t lines = 0;
  for (char c : source) lines += c == '\n';
  for (auto _ : state) {
    if (!compile(false)) {
      state.SkipWithError("compile failed");
      return;
    }
  }
  state.counters["lines"] = benchmark::Counter(static_cast<double>(lines * state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

// Each job once per repetition, best of three.
BENCHMARK(BM_IceFib)->Iterations(1)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaFib)->Iterations(1)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_IceLoop)->Iterations(1)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaLoop)->Iterations(1)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_IceCalls)->Iterations(1)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaCalls)->Iterations(1)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_IceStrings)->Iterations(1)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaStrings)->Iterations(1)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_IceCompile);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BestTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nBest of %d, compiled ICE against Lua 5.4:\n", kRepetitions);
  reporter.printRatio("fib(27) through this.fib", "BM_IceFib", "BM_LuaFib", 8);
  reporter.printRatio("10^7 loop steps", "BM_IceLoop", "BM_LuaLoop", 5);
  reporter.printRatio("10^6 calls of a one-line sub", "BM_IceCalls", "BM_LuaCalls", 6);
  reporter.printRatio("20,000 string appends", "BM_IceStrings", "BM_LuaStrings", 3);
  return 0;
}
