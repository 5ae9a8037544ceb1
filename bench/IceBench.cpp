// Compiled ICE against Lua 5.4 and LuaJIT's interpreter: the same four jobs
// (a recursive fib(27), a loop of ten million steps, a million calls of a
// one-line sub, twenty thousand appends of one character) run as compiled
// ICE in the virtual machine, as Lua in a Lua 5.4 state of the same process
// and as Lua in a LuaJIT state with its compiler off (the library loaded at
// run time, where it is installed), each timed on its own work, in five
// rounds of ICE-then-Lua pairs in one run; the median times, the median of
// the pairs' ratios and the VM instructions each ICE job ran are printed at
// the end. Then the compiler's speed in source lines per second. Needs the
// built game folder (grammar tables and catalogue).
//
// With QV_BENCH_ICE_JOB=fib|loop|calls|appends (and QV_BENCH_ICE_ARGUMENT
// for another size) it runs that one ICE job once and prints the VM
// instructions it ran: bench/ice-host-instructions runs it so under
// cachegrind, for the host instructions per VM instruction. With
// QV_BENCH_ICE_LISTING=1 it prints the compiled code instead.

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

#include <dlfcn.h>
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

// The VM instructions the last call ran.
int64_t lastInstructions = 0;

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
  const int64_t before = code->getTotalInstructions();
  const int32_t exit = vm.run(0);
  lastInstructions = code->getTotalInstructions() - before;
  if (exit != EXIT_RANUNTILRETURN) return std::numeric_limits<int32_t>::min();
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
  state.counters["vm_instructions"] = static_cast<double>(lastInstructions);
}

// The entry points of a Lua library: Lua 5.4's, linked in, or LuaJIT's,
// loaded at run time with its own symbols bound first (both name them
// alike). The calls a run makes have the same form in both.
struct LuaLibrary {
  lua_State* (*newState)();
  void (*openLibs)(lua_State*);
  int (*loadString)(lua_State*, const char*);
  int (*call)(lua_State*, int, int, int);
  const char* (*toString)(lua_State*, int, size_t*);
  void (*close)(lua_State*);
  // Run once on every new state before the clock starts; null for none.
  const char* prepare;
};

int callLua54(lua_State* lua, int arguments, int results, int handler) { return lua_pcall(lua, arguments, results, handler); }

const LuaLibrary kLua54 = {luaL_newstate, luaL_openlibs, luaL_loadstring, callLua54, lua_tolstring, lua_close, nullptr};

// LuaJIT's interpreter alone, as "luajit -joff" runs it; null where the
// library is not installed.
const LuaLibrary* luaJit() {
  static const LuaLibrary* const library = []() -> const LuaLibrary* {
    int flags = RTLD_NOW | RTLD_LOCAL;
#if !defined(__SANITIZE_ADDRESS__)
    flags |= RTLD_DEEPBIND;  // the sanitizers' run time refuses it
#endif
    void* handle = dlopen("libluajit-5.1.so.2", flags);
    if (handle == nullptr) return nullptr;
    static LuaLibrary jit{};
    jit.newState = reinterpret_cast<lua_State* (*)()>(dlsym(handle, "luaL_newstate"));
    jit.openLibs = reinterpret_cast<void (*)(lua_State*)>(dlsym(handle, "luaL_openlibs"));
    jit.loadString = reinterpret_cast<int (*)(lua_State*, const char*)>(dlsym(handle, "luaL_loadstring"));
    jit.call = reinterpret_cast<int (*)(lua_State*, int, int, int)>(dlsym(handle, "lua_pcall"));
    jit.toString = reinterpret_cast<const char* (*)(lua_State*, int, size_t*)>(dlsym(handle, "lua_tolstring"));
    jit.close = reinterpret_cast<void (*)(lua_State*)>(dlsym(handle, "lua_close"));
    jit.prepare = "jit.off()";
    if (!jit.newState || !jit.openLibs || !jit.loadString || !jit.call || !jit.toString || !jit.close) return nullptr;
    return &jit;
  }();
  return library;
}

// Runs the Lua program in a new state of the library in this process: the
// chunk is compiled before the clock starts, so the time is the run alone,
// taken with the same clock as ICE's.
void runLua(benchmark::State& state, const LuaLibrary* library, const std::string& work) {
  if (library == nullptr) {
    state.SkipWithError("no LuaJIT library");
    return;
  }
  const LuaLibrary& lib = *library;
  for (auto _ : state) {
    lua_State* lua = lib.newState();
    if (lua == nullptr) {
      state.SkipWithError("no Lua state");
      return;
    }
    lib.openLibs(lua);
    const auto fail = [&]() {
      state.SkipWithError(lib.toString(lua, -1, nullptr));
      lib.close(lua);
    };
    if (lib.prepare != nullptr && (lib.loadString(lua, lib.prepare) != 0 || lib.call(lua, 0, 0, 0) != 0)) return fail();
    if (lib.loadString(lua, work.c_str()) != 0) return fail();
    const auto start = std::chrono::steady_clock::now();
    const int status = lib.call(lua, 0, 0, 0);
    const auto stop = std::chrono::steady_clock::now();
    if (status != 0) return fail();
    lib.close(lua);
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
}

// The four jobs in Lua.
std::string luaFib() {
  return "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end fib(" +
         std::to_string(kFib) + ")";
}
std::string luaLoop() { return "local s = 0 for i = 1, " + std::to_string(kLoop) + " do s = s + i % 7 end"; }
std::string luaCalls() {
  return "local o = {total = 0} function o:tick(d) self.total = self.total + d end for i = 1, " +
         std::to_string(kCalls) + " do o:tick(1) end";
}
std::string luaStrings() {
  return "local s = '' for i = 1, " + std::to_string(kBuild) + " do s = s .. string.char(65 + i % 26) end";
}

void BM_IceFib(benchmark::State& state) { runIce(state, "fib", kFib, kFibResult); }
void BM_LuaFib(benchmark::State& state) { runLua(state, &kLua54, luaFib()); }
void BM_JitFib(benchmark::State& state) { runLua(state, luaJit(), luaFib()); }
void BM_IceLoop(benchmark::State& state) { runIce(state, "count", kLoop, kLoopSum); }
void BM_LuaLoop(benchmark::State& state) { runLua(state, &kLua54, luaLoop()); }
void BM_JitLoop(benchmark::State& state) { runLua(state, luaJit(), luaLoop()); }
void BM_IceCalls(benchmark::State& state) { runIce(state, "calls", kCalls, kCalls); }
void BM_LuaCalls(benchmark::State& state) { runLua(state, &kLua54, luaCalls()); }
void BM_JitCalls(benchmark::State& state) { runLua(state, luaJit(), luaCalls()); }
void BM_IceStrings(benchmark::State& state) { runIce(state, "build", kBuild, kBuild); }
void BM_LuaStrings(benchmark::State& state) { runLua(state, &kLua54, luaStrings()); }
void BM_JitStrings(benchmark::State& state) { runLua(state, luaJit(), luaStrings()); }

// Keeps every time of each benchmark over its repetitions, and the VM
// instructions of each ICE job, for the lines printed after the run.
class JobTimes : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      mTimes[run.run_name.function_name].push_back(seconds);
      const auto counted = run.counters.find("vm_instructions");
      if (counted != run.counters.end()) mInstructions[run.run_name.function_name] = counted->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The job's lines: the median times, the median of the ratios of the
  // pairs (each ICE run against the Lua run just after it, so that a change
  // in the machine's speed between pairs does not count) and the best
  // times' ratio, against Lua 5.4 (with its target) and against LuaJIT's
  // interpreter; then the VM instructions of one ICE run.
  void printRatio(const char* job, const char* ice, const char* lua, const char* jit, double target) const {
    const std::vector<double>* iceTimes = times(ice);
    std::printf("%s\n", job);
    printAgainst("Lua 5.4", iceTimes, times(lua), target);
    printAgainst("LuaJIT -joff", iceTimes, times(jit), 0);
    const auto counted = mInstructions.find(ice);
    if (counted != mInstructions.end()) std::printf("  VM instructions %.0f\n", counted->second);
  }

private:
  static void printAgainst(const char* peer, const std::vector<double>* iceTimes, const std::vector<double>* luaTimes,
                           double target) {
    std::vector<double> ratios;
    for (size_t i = 0; iceTimes != nullptr && luaTimes != nullptr && i < iceTimes->size() && i < luaTimes->size(); ++i) {
      if ((*luaTimes)[i] > 0) ratios.push_back((*iceTimes)[i] / (*luaTimes)[i]);
    }
    if (ratios.empty()) {
      std::printf("  against %-13s no figures\n", peer);
      return;
    }
    const double ratio = median(ratios);
    const double best = *std::min_element(iceTimes->begin(), iceTimes->end()) /
                        *std::min_element(luaTimes->begin(), luaTimes->end());
    std::printf("  against %-13s ICE %9.4f s  %-12s %9.4f s  ratio %6.2fx  (best %5.2fx", peer, median(*iceTimes), peer,
                median(*luaTimes), ratio, best);
    if (target > 0) std::printf("; target %gx: %s", target, ratio <= target ? "met" : "missed");
    std::printf(")\n");
  }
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
  std::map<std::string, double> mInstructions;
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

// The jobs, each as ICE, as Lua 5.4 and as LuaJIT's interpreter.
struct Job {
  const char* name;  // as QV_BENCH_ICE_JOB names it
  const char* function;
  int32_t argument;
  const char* ice;
  void (*iceRun)(benchmark::State&);
  const char* lua;
  void (*luaRun)(benchmark::State&);
  const char* jit;
  void (*jitRun)(benchmark::State&);
};
const Job kJobs[] = {
    {"fib", "fib", kFib, "BM_IceFib", BM_IceFib, "BM_LuaFib", BM_LuaFib, "BM_JitFib", BM_JitFib},
    {"loop", "count", kLoop, "BM_IceLoop", BM_IceLoop, "BM_LuaLoop", BM_LuaLoop, "BM_JitLoop", BM_JitLoop},
    {"calls", "calls", kCalls, "BM_IceCalls", BM_IceCalls, "BM_LuaCalls", BM_LuaCalls, "BM_JitCalls", BM_JitCalls},
    {"appends", "build", kBuild, "BM_IceStrings", BM_IceStrings, "BM_LuaStrings", BM_LuaStrings, "BM_JitStrings",
     BM_JitStrings}};

// Five rounds of every job, ICE then Lua then LuaJIT, one run each: the
// runs of a round stand side by side in time.
void registerRounds() {
  for (int round = 0; round < kRepetitions; ++round) {
    for (const Job& job : kJobs) {
      benchmark::RegisterBenchmark(job.ice, job.iceRun)->Iterations(1)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(job.lua, job.luaRun)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
      benchmark::RegisterBenchmark(job.jit, job.jitRun)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
    }
  }
}

// One ICE job run once, for a count of what it costs the host: its result
// and the VM instructions it ran.
int runOneJob(const char* name) {
  if (std::getenv("QV_BENCH_ICE_LISTING") != nullptr && loadedCode().get() != nullptr) {
    int32_t line = 0;
    std::ostringstream listing;
    loadedCode()->printCode(listing, true, 0, line);
    std::printf("%s", listing.str().c_str());
    return 0;
  }
  for (const Job& job : kJobs) {
    if (std::string(name) != job.name) continue;
    const char* size = std::getenv("QV_BENCH_ICE_ARGUMENT");
    const int32_t argument = size != nullptr ? static_cast<int32_t>(std::atol(size)) : job.argument;
    const int32_t result = call(job.function, argument);
    if (result == std::numeric_limits<int32_t>::min()) {
      std::fprintf(stderr, "%s(%d) did not return\n", job.function, argument);
      return 1;
    }
    std::printf("job %s argument %d result %d vm_instructions %lld\n", job.name, argument, result,
                static_cast<long long>(lastInstructions));
    return 0;
  }
  std::fprintf(stderr, "no job %s (fib, loop, calls, appends)\n", name);
  return 1;
}

BENCHMARK(BM_IceCompile);

int main(int argc, char** argv) {
  // The compiler's preferences directory goes to the benchmark's own home.
  bench::BenchHome home("qv_bench_ice");
  if (const char* job = std::getenv("QV_BENCH_ICE_JOB")) return runOneJob(job);
  registerRounds();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  JobTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nMedian of %d rounds in this process, compiled ICE against Lua 5.4 and LuaJIT's interpreter:\n",
              kRepetitions);
  reporter.printRatio("fib(27) through this.fib", "BM_IceFib", "BM_LuaFib", "BM_JitFib", 1.5);
  reporter.printRatio("10^7 loop steps", "BM_IceLoop", "BM_LuaLoop", "BM_JitLoop", 1.5);
  reporter.printRatio("10^6 calls of a one-line sub", "BM_IceCalls", "BM_LuaCalls", "BM_JitCalls", 1.3);
  reporter.printRatio("20,000 string appends", "BM_IceStrings", "BM_LuaStrings", "BM_JitStrings", 0.8);
  return 0;
}
