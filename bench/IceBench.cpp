// Compiled ICE against Lua 5.4: the same four jobs (a recursive fib(27), a
// loop of ten million steps, a million calls of a one-line sub, twenty
// thousand appends of one character) run as compiled ICE in the virtual
// machine and as Lua in a Lua 5.4 state of the same process, each timed on
// its own work, in five rounds of ICE-then-Lua pairs in one run; the median
// times and the median of the pairs' ratios are printed at the end. Then the
// compiler's speed in source lines per second. Needs the built game folder
// (grammar tables and catalogue).

#include "BenchHome.h"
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

#include <lua.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kFib = 27;
constexpr int32_t kFibResult = 196418;
constexpr int32_t kLoop = 10000000;
// The sum of i mod 7 for i = 1 to 10^7: 1428571 whole rounds of 21, then 1 + 2 + 3.
constexpr int32_t kLoopSum = 1428571 * 21 + 6;
constexpr int32_t kCalls = 1000000;
constexpr int32_t kBuild = 20000;
constexpr int kRepetitions = 5;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The benchmark source copied into a folder of its own in the benchmark's
// home, where the compiler may read and write.
std::string sourcePath() {
  static const std::string path = [] {
    const std::string folder = bench::BenchHome::scratchFolder("source");
    if (folder.empty()) return std::string();
    const std::string vehicles = folder + "/Vehicles";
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

// Runs the Lua program in a Lua 5.4 state of this process: the chunk is
// compiled before the clock starts, so the time is the run alone, taken
// with the same clock as ICE's.
void runLua(benchmark::State& state, const std::string& work) {
  for (auto _ : state) {
    lua_State* lua = luaL_newstate();
    if (lua == nullptr) {
      state.SkipWithError("no Lua state");
      return;
    }
    luaL_openlibs(lua);
    if (luaL_loadstring(lua, work.c_str()) != LUA_OK) {
      state.SkipWithError(lua_tostring(lua, -1));
      lua_close(lua);
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    const int status = lua_pcall(lua, 0, 0, 0);
    const auto stop = std::chrono::steady_clock::now();
    if (status != LUA_OK) {
      state.SkipWithError(lua_tostring(lua, -1));
      lua_close(lua);
      return;
    }
    lua_close(lua);
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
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

// Keeps every time of each benchmark over its repetitions, for the ratios
// printed after the run.
class JobTimes : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      mTimes[run.run_name.function_name].push_back(seconds);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The job's line: both median times and the median of the ratios of the
  // pairs (each ICE run against the Lua run just after it, so that a change
  // in the machine's speed between pairs does not count), and the best times'
  // ratio.
  void printRatio(const char* job, const char* ice, const char* lua, double target) const {
    const std::vector<double>* iceTimes = times(ice);
    const std::vector<double>* luaTimes = times(lua);
    std::vector<double> ratios;
    for (size_t i = 0; iceTimes != nullptr && luaTimes != nullptr && i < iceTimes->size() && i < luaTimes->size(); ++i) {
      if ((*luaTimes)[i] > 0) ratios.push_back((*iceTimes)[i] / (*luaTimes)[i]);
    }
    if (ratios.empty()) {
      std::printf("%-30s no figures\n", job);
      return;
    }
    const double ratio = median(ratios);
    const double best = *std::min_element(iceTimes->begin(), iceTimes->end()) /
                        *std::min_element(luaTimes->begin(), luaTimes->end());
    std::printf("%-30s ICE %9.4f s  Lua %9.4f s  ratio %6.2fx  (best %5.2fx; target %gx: %s)\n", job,
                median(*iceTimes), median(*luaTimes), ratio, best, target, ratio <= target ? "met" : "missed");
  }

private:
  const std::vector<double>* times(const char* name) const {
    const auto found = mTimes.find(name);
    return found == mTimes.end() || found->second.empty() ? nullptr : &found->second;
  }
  static double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2;
  }

  std::map<std::string, std::vector<double>> mTimes;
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

// The jobs, each as ICE and as Lua.
struct Job {
  const char* ice;
  void (*iceRun)(benchmark::State&);
  const char* lua;
  void (*luaRun)(benchmark::State&);
};
const Job kJobs[] = {{"BM_IceFib", BM_IceFib, "BM_LuaFib", BM_LuaFib},
                     {"BM_IceLoop", BM_IceLoop, "BM_LuaLoop", BM_LuaLoop},
                     {"BM_IceCalls", BM_IceCalls, "BM_LuaCalls", BM_LuaCalls},
                     {"BM_IceStrings", BM_IceStrings, "BM_LuaStrings", BM_LuaStrings}};

// Five rounds of every job, ICE then Lua, one run each: the pairs stand
// side by side in time.
void registerRounds() {
  for (int round = 0; round < kRepetitions; ++round) {
    for (const Job& job : kJobs) {
      benchmark::RegisterBenchmark(job.ice, job.iceRun)->Iterations(1)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(job.lua, job.luaRun)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
    }
  }
}

BENCHMARK(BM_IceCompile);

int main(int argc, char** argv) {
  // The compiler's preferences directory goes to the benchmark's own home.
  bench::BenchHome home("qv_bench_ice");
  registerRounds();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  JobTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nMedian of %d rounds, compiled ICE against Lua 5.4 in this process:\n", kRepetitions);
  reporter.printRatio("fib(27) through this.fib", "BM_IceFib", "BM_LuaFib", 3);
  reporter.printRatio("10^7 loop steps", "BM_IceLoop", "BM_LuaLoop", 2.5);
  reporter.printRatio("10^6 calls of a one-line sub", "BM_IceCalls", "BM_LuaCalls", 2.5);
  reporter.printRatio("20,000 string appends", "BM_IceStrings", "BM_LuaStrings", 1.5);
  return 0;
}
