// Compiled ICE against Lua 5.4 and LuaJIT's interpreter on a suite of
// programs of different shapes (recursions, loops, arrays, objects,
// strings, floats; bench/ice/ holds each as ICE and as Lua, written to the
// same algorithm). Each job runs as compiled ICE in the virtual machine (a
// machine of its own per run, as the game makes one per object), as Lua in
// a Lua 5.4 state of the same process and as Lua in a LuaJIT state with its
// compiler off (the library loaded at run time, where it is installed). Only
// the run itself is timed: the ICE call, the Lua chunk's call. Five rounds
// of every job, ICE then Lua 5.4 then LuaJIT, in one run; at the end each
// job's median times and the median of its rounds' ratios, the suite's
// geometric mean and its worst job, the VM instructions of each ICE job,
// and whether the three agree on every job's result. Then the compiler's
// speed in source lines per second. Needs the built game folder (grammar
// tables and catalogue).
//
// With QV_BENCH_ICE_JOB=<job> (and QV_BENCH_ICE_ARGUMENT for another size)
// it runs that one ICE job once and prints the VM instructions it ran:
// bench/ice-host-instructions runs it so under cachegrind, for the host
// instructions per VM instruction; QV_BENCH_ICE_NAMES=1 names the jobs.
// With QV_BENCH_ICE_LISTING=1 beside a job it prints that job's compiled
// code instead. With QV_BENCH_ICE_CHECK=1 it runs every job once at a small
// size in the three languages and only checks that their results agree (the
// suite's quick test).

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
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRepetitions = 5;
// The suite's targets: its geometric mean against Lua 5.4 and against
// LuaJIT's interpreter, and the most any one job may take against Lua 5.4.
constexpr double kLuaMeanTarget = 1.0;
constexpr double kLuaJobTarget = 1.5;
constexpr double kJitMeanTarget = 1.5;

// One program of the suite. The ICE source defines the class, whose
// function takes the job's size and answers its result; the Lua source
// (a file beside it, or the text itself) reads the size as N and returns
// the same result.
struct Job {
  const char* name;  // as QV_BENCH_ICE_JOB names it
  const char* what;  // the line of the summary
  const char* iceFile;
  const char* className;
  const char* function;
  int32_t argument;
  int32_t checkArgument;  // the quick check's size
  const char* luaFile;    // null for luaText
  const char* luaText;
};

// The first four jobs: the project's first benchmark, Bench.ice.
const char* const kLuaFib =
    "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end return fib(N)";
const char* const kLuaLoop = "local s = 0 for i = 1, N do s = s + i % 7 end return s";
const char* const kLuaCalls =
    "local o = {total = 0} function o:tick(d) self.total = self.total + d end for i = 1, N do o:tick(1) end "
    "return o.total";
const char* const kLuaAppends = "local s = '' for i = 1, N do s = s .. string.char(65 + i % 26) end return #s";

const Job kJobs[] = {
    {"fib", "fib(27): recursion, base case n", "Bench.ice", "Bench", "fib", 27, 10, nullptr, kLuaFib},
    {"loop", "10^7 steps of an integer loop", "Bench.ice", "Bench", "count", 10000000, 100, nullptr, kLuaLoop},
    {"calls", "10^6 calls of a one-line sub", "Bench.ice", "Bench", "calls", 1000000, 100, nullptr, kLuaCalls},
    {"appends", "20,000 one-character appends", "Bench.ice", "Bench", "build", 20000, 100, nullptr, kLuaAppends},
    {"fibone", "fib(28) whose base case answers 1", "BenchFibOne.ice", "BenchFibOne", "run", 28, 10, "fibone.lua", nullptr},
    {"ack", "Ackermann(2, 100), two arguments", "BenchAck.ice", "BenchAck", "run", 60, 1, "ack.lua", nullptr},
    {"tak", "Takeuchi(18, 12, 6), three arguments", "BenchTak.ice", "BenchTak", "run", 12, 1, "tak.lua", nullptr},
    {"sieve", "sieve over 8,190 array flags", "BenchSieve.ice", "BenchSieve", "run", 60, 1, "sieve.lua", nullptr},
    {"queens", "eight queens, all solutions", "BenchQueens.ice", "BenchQueens", "run", 60, 1, "queens.lua", nullptr},
    {"permute", "permutations by swaps", "BenchPermute.ice", "BenchPermute", "run", 40, 1, "permute.lua", nullptr},
    {"towers", "towers of Hanoi, disks as objects", "BenchTowers.ice", "BenchTowers", "run", 16, 1, "towers.lua", nullptr},
    {"list", "linked lists of objects, tail", "BenchList.ice", "BenchList", "run", 60, 1, "list.lua", nullptr},
    {"bounce", "balls as objects with methods", "BenchBounce.ice", "BenchBounce", "run", 80, 1, "bounce.lua", nullptr},
    {"richards", "Richards: tasks, packets, queues", "BenchRichards.ice", "BenchRichards", "run", 2, 1, "richards.lua",
     nullptr},
    {"deltablue", "DeltaBlue: constraints, plans, lists", "BenchDeltaBlue.ice", "BenchDeltaBlue", "run", 20, 1,
     "deltablue.lua", nullptr},
    {"mandelbrot", "Mandelbrot set, float arithmetic", "BenchMandelbrot.ice", "BenchMandelbrot", "run", 256, 16,
     "mandelbrot.lua", nullptr},
    {"nbody", "n-body, float fields of objects", "BenchNBody.ice", "BenchNBody", "run", 30000, 10, "nbody.lua", nullptr},
    {"floatsum", "float accumulation with a test", "BenchFloatSum.ice", "BenchFloatSum", "run", 4000000, 100,
     "floatsum.lua", nullptr},
    {"nested", "nested integer loops, conditions", "BenchNested.ice", "BenchNested", "run", 15000, 10, "nested.lua",
     nullptr},
    {"json", "JSON-like text scanned by character", "BenchJson.ice", "BenchJson", "run", 150, 1, "json.lua", nullptr},
    {"search", "string built and searched (instr)", "BenchSearch.ice", "BenchSearch", "run", 40, 1, "search.lua",
     nullptr},
};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The folder in the benchmark's home where the sources are copied, so that
// the compiler may read and write there.
const std::string& sourceFolder() {
  static const std::string folder = [] {
    const std::string scratch = bench::BenchHome::scratchFolder("source");
    if (scratch.empty()) return std::string();
    const std::string vehicles = scratch + "/Vehicles";
    ::mkdir(vehicles.c_str(), 0700);
    return vehicles;
  }();
  return folder;
}

std::string sourcePath(const std::string& file) { return sourceFolder() + "/" + file; }

// Compiles the sources (the game folder is read on the first call only).
bool compile(const std::vector<std::string>& files, bool firstTime) {
  std::ostringstream out;
  std::ostringstream err;
  std::vector<std::string> args;
  if (firstTime) args = {"--game", QV_BENCH_GAME_DIR};
  for (const std::string& file : files) args.push_back(sourcePath(file));
  if (runIcec(args, out, err) == 0) return true;
  std::fprintf(stderr, "%s", err.str().c_str());
  return false;
}

// Every source of the suite, compiled once and loaded; a job's code is
// null where its source did not compile or load.
std::map<std::string, RCPtr<VmCode>>& loadedCodes() {
  static std::map<std::string, RCPtr<VmCode>> codes = [] {
    std::map<std::string, RCPtr<VmCode>> loaded;
    std::vector<std::string> files;
    for (const Job& job : kJobs) {
      if (std::find(files.begin(), files.end(), job.iceFile) != files.end()) continue;
      files.push_back(job.iceFile);
      std::ofstream(sourcePath(job.iceFile)) << readFile(std::string(QV_BENCH_SOURCE_DIR "/ice/") + job.iceFile);
    }
    if (sourceFolder().empty() || !compile(files, true)) return loaded;
    for (const std::string& file : files) {
      const std::string stem = file.substr(0, file.size() - 4);
      RCPtr<VmCode> code = new VmCode("Vehicles/" + stem + ".vmf");
      std::ifstream in(sourcePath(stem + ".vmf"), std::ios::binary);
      if (code->Load(in)) loaded[file] = code;
    }
    return loaded;
  }();
  return codes;
}

VmCode* codeOf(const Job& job) {
  std::map<std::string, RCPtr<VmCode>>& codes = loadedCodes();
  const auto found = codes.find(job.iceFile);
  return found == codes.end() ? nullptr : found->second.get();
}

// What one run of a job gave: its result as text (empty when it failed),
// the seconds the run itself took and, for ICE, the VM instructions.
struct Outcome {
  std::string result;
  double seconds = 0;
  int64_t instructions = 0;
};

// Calls the job's function on a new object of its class, made as the game
// makes one (its init run, which makes its arrays), in a machine of its
// own, with the argument.
Outcome runIce(const Job& job, int32_t argument) {
  Outcome outcome;
  VmCode* code = codeOf(job);
  VmClass* cls = code != nullptr ? code->getClass(job.className, false) : nullptr;
  if (cls == nullptr || cls->findMethod(job.function) < 0) return outcome;
  VirtualMachine vm;
  vm.setMaxTicks(std::numeric_limits<int32_t>::max());
  vm.setCode(code);
  if (!vm.newObject(job.className)) return outcome;
  StackOps& stack = vm.getStackOps();
  const VmData object = stack.pop();
  vm.getCallStack().push(0, code);
  vm.getCallStack().push(CallFrame::kNativeReturn, code);
  vm.enterMethod(*cls, cls->findMethod(job.function));
  stack.pushInt(argument);
  stack.push(object);
  vm.setRunning(true);
  const int64_t before = code->getTotalInstructions();
  const auto start = std::chrono::steady_clock::now();
  const int32_t exit = vm.run(0);
  const auto stop = std::chrono::steady_clock::now();
  outcome.instructions = code->getTotalInstructions() - before;
  outcome.seconds = std::chrono::duration<double>(stop - start).count();
  if (exit == EXIT_RANUNTILRETURN) outcome.result = std::to_string(stack.popInt());
  return outcome;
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
// library is not installed, and in a sanitized build: the sanitizers' run
// time refuses RTLD_DEEPBIND, without which the library's own calls would
// bind to Lua 5.4's functions of the same names.
const LuaLibrary* luaJit() {
  static const LuaLibrary* const library = []() -> const LuaLibrary* {
#if defined(__SANITIZE_ADDRESS__)
    return nullptr;
#else
    void* handle = dlopen("libluajit-5.1.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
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
#endif
  }();
  return library;
}

// The job's Lua chunk for that size.
std::string luaChunk(const Job& job, int32_t argument) {
  const std::string body =
      job.luaFile != nullptr ? readFile(std::string(QV_BENCH_SOURCE_DIR "/ice/") + job.luaFile) : job.luaText;
  return "local N = " + std::to_string(argument) + "\n" + body;
}

// Runs the job's chunk in a new state of the library in this process: the
// chunk is compiled before the clock starts, so the time is the run alone,
// taken with the same clock as ICE's. A failed run's result is the error.
Outcome runLua(const LuaLibrary& lib, const std::string& chunk) {
  Outcome outcome;
  lua_State* lua = lib.newState();
  if (lua == nullptr) return outcome;
  lib.openLibs(lua);
  const auto fail = [&]() {
    const char* message = lib.toString(lua, -1, nullptr);
    std::fprintf(stderr, "Lua: %s\n", message != nullptr ? message : "(no message)");
    lib.close(lua);
    return outcome;
  };
  if (lib.prepare != nullptr && (lib.loadString(lua, lib.prepare) != 0 || lib.call(lua, 0, 0, 0) != 0)) return fail();
  if (lib.loadString(lua, chunk.c_str()) != 0) return fail();
  const auto start = std::chrono::steady_clock::now();
  const int status = lib.call(lua, 0, 1, 0);
  const auto stop = std::chrono::steady_clock::now();
  if (status != 0) return fail();
  outcome.seconds = std::chrono::duration<double>(stop - start).count();
  const char* result = lib.toString(lua, -1, nullptr);
  if (result != nullptr) outcome.result = result;
  lib.close(lua);
  return outcome;
}

enum Language { kIce, kLua, kJit, kLanguages };
const char* const kLanguageNames[kLanguages] = {"ICE", "Lua 5.4", "LuaJIT -joff"};
const char* const kLanguageKeys[kLanguages] = {"ice", "lua", "jit"};

Outcome runJob(const Job& job, Language language, int32_t argument) {
  if (language == kIce) return runIce(job, argument);
  const LuaLibrary* library = language == kLua ? &kLua54 : luaJit();
  if (library == nullptr) return Outcome();
  return runLua(*library, luaChunk(job, argument));
}

// Every round's outcome of every job in every language, kept for the
// summary after the run.
std::map<std::string, std::vector<Outcome>> outcomes[kLanguages];

void runRound(benchmark::State& state, const Job* job, Language language) {
  for (auto _ : state) {
    const Outcome outcome = runJob(*job, language, job->argument);
    if (outcome.result.empty()) {
      state.SkipWithError(language == kJit && luaJit() == nullptr ? "no LuaJIT library" : "the run failed");
      return;
    }
    state.SetIterationTime(outcome.seconds);
    outcomes[language][job->name].push_back(outcome);
  }
  if (language == kIce && !outcomes[kIce][job->name].empty()) {
    state.counters["vm_instructions"] = static_cast<double>(outcomes[kIce][job->name].back().instructions);
  }
}

// Five rounds of every job, ICE then Lua then LuaJIT, one run each: the
// runs of a round stand side by side in time.
void registerRounds() {
  for (int round = 0; round < kRepetitions; ++round) {
    for (const Job& job : kJobs) {
      for (int language = kIce; language < kLanguages; ++language) {
        const std::string name = std::string(kLanguageKeys[language]) + "/" + job.name;
        benchmark::RegisterBenchmark(name.c_str(), runRound, &job, static_cast<Language>(language))
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
      }
    }
  }
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t half = values.size() / 2;
  return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// The median of the rounds' ratios (each ICE run against the peer's run of
// the same round, so that a change in the machine's speed between rounds
// does not count); 0 without figures.
double medianRatio(const std::vector<Outcome>& ice, const std::vector<Outcome>& peer) {
  std::vector<double> ratios;
  for (size_t i = 0; i < ice.size() && i < peer.size(); ++i) {
    if (peer[i].seconds > 0) ratios.push_back(ice[i].seconds / peer[i].seconds);
  }
  return ratios.empty() ? 0 : median(ratios);
}

double medianSeconds(const std::vector<Outcome>& runs) {
  std::vector<double> seconds;
  for (const Outcome& run : runs) seconds.push_back(run.seconds);
  return seconds.empty() ? 0 : median(seconds);
}

// Whether every run of the job in every language gave the same result;
// the results as text.
bool resultsAgree(const Job& job, std::string& results) {
  bool agree = true;
  std::string first;
  for (int language = kIce; language < kLanguages; ++language) {
    for (const Outcome& run : outcomes[language][job.name]) {
      if (first.empty()) first = run.result;
      if (run.result != first) agree = false;
    }
    const std::vector<Outcome>& runs = outcomes[language][job.name];
    results += std::string(language == kIce ? "" : " ") + kLanguageKeys[language] + " " +
               (runs.empty() ? std::string("-") : runs.front().result);
  }
  return agree && !first.empty();
}

// The summary: a line per job, then the suite's figures against each peer.
int printSummary() {
  std::printf("\nMedians of %d rounds in this process, compiled ICE against Lua 5.4 and LuaJIT's interpreter\n",
              kRepetitions);
  std::printf("%-10s %-38s %9s %9s %9s %8s %8s %12s  %s\n", "job", "", "ICE ms", "Lua ms", "JIT ms", "/Lua", "/JIT",
              "VM instr", "result");
  double logSum[kLanguages] = {};
  int counted[kLanguages] = {};
  double worst[kLanguages] = {};
  const char* worstJob[kLanguages] = {"-", "-", "-"};
  int disagreements = 0;
  for (const Job& job : kJobs) {
    const std::vector<Outcome>& ice = outcomes[kIce][job.name];
    double ratio[kLanguages] = {};
    for (int peer = kLua; peer < kLanguages; ++peer) {
      ratio[peer] = medianRatio(ice, outcomes[peer][job.name]);
      if (ratio[peer] <= 0) continue;
      logSum[peer] += std::log(ratio[peer]);
      ++counted[peer];
      if (ratio[peer] > worst[peer]) {
        worst[peer] = ratio[peer];
        worstJob[peer] = job.name;
      }
    }
    std::string results;
    const bool agree = resultsAgree(job, results);
    if (!agree) ++disagreements;
    std::printf("%-10s %-38s %9.2f %9.2f %9.2f %7.2fx %7.2fx %12lld  %s%s\n", job.name, job.what,
                medianSeconds(ice) * 1e3, medianSeconds(outcomes[kLua][job.name]) * 1e3,
                medianSeconds(outcomes[kJit][job.name]) * 1e3, ratio[kLua], ratio[kJit],
                static_cast<long long>(ice.empty() ? 0 : ice.back().instructions), results.c_str(),
                agree ? "" : "  DISAGREE");
  }
  const double targets[kLanguages] = {0, kLuaMeanTarget, kJitMeanTarget};
  for (int peer = kLua; peer < kLanguages; ++peer) {
    if (counted[peer] == 0) {
      std::printf("against %-13s no figures\n", kLanguageNames[peer]);
      continue;
    }
    const double mean = std::exp(logSum[peer] / counted[peer]);
    std::printf("against %-13s geometric mean %5.2fx over %d jobs (target %gx: %s); worst %s %5.2fx", kLanguageNames[peer],
                mean, counted[peer], targets[peer], mean <= targets[peer] ? "met" : "missed", worstJob[peer],
                worst[peer]);
    if (peer == kLua) std::printf(" (target %gx: %s)", kLuaJobTarget, worst[peer] <= kLuaJobTarget ? "met" : "missed");
    std::printf("\n");
  }
  if (disagreements > 0) {
    std::printf("%d jobs' results disagree\n", disagreements);
    return 1;
  }
  std::printf("every job's results agree\n");
  return 0;
}

// The quick check: every job once at its small size in the three
// languages (LuaJIT where installed); 1 when a result is missing or they
// differ.
int checkResults() {
  int failures = 0;
  for (const Job& job : kJobs) {
    std::string line = job.name;
    std::string first;
    bool agree = true;
    for (int language = kIce; language < kLanguages; ++language) {
      if (language == kJit && luaJit() == nullptr) continue;
      const Outcome outcome = runJob(job, static_cast<Language>(language), job.checkArgument);
      if (language == kIce) first = outcome.result;
      agree = agree && !outcome.result.empty() && outcome.result == first;
      line += std::string(" ") + kLanguageKeys[language] + " " + (outcome.result.empty() ? "-" : outcome.result);
    }
    std::printf("%s%s\n", line.c_str(), agree ? "" : "  DISAGREE");
    failures += agree ? 0 : 1;
  }
  return failures == 0 ? 0 : 1;
}

// One ICE job run once, for a count of what it costs the host: its result
// and the VM instructions it ran; or its compiled code.
int runOneJob(const std::string& name) {
  for (const Job& job : kJobs) {
    if (name != job.name) continue;
    if (std::getenv("QV_BENCH_ICE_LISTING") != nullptr && codeOf(job) != nullptr) {
      int32_t line = 0;
      std::ostringstream listing;
      codeOf(job)->printCode(listing, true, 0, line);
      std::printf("%s", listing.str().c_str());
      return 0;
    }
    const char* size = std::getenv("QV_BENCH_ICE_ARGUMENT");
    const int32_t argument = size != nullptr ? static_cast<int32_t>(std::atol(size)) : job.argument;
    const Outcome outcome = runIce(job, argument);
    if (outcome.result.empty()) {
      std::fprintf(stderr, "%s.%s(%d) did not return\n", job.className, job.function, argument);
      return 1;
    }
    std::printf("job %s argument %d result %s vm_instructions %lld\n", job.name, argument, outcome.result.c_str(),
                static_cast<long long>(outcome.instructions));
    return 0;
  }
  std::fprintf(stderr, "no job %s (QV_BENCH_ICE_NAMES=1 names them)\n", name.c_str());
  return 1;
}

// The compiler: a whole compile of the first benchmark's source each
// iteration.
void BM_IceCompile(benchmark::State& state) {
  loadedCodes();
  const std::string source = readFile(sourcePath("Bench.ice"));
  int64_t lines = 0;
  for (char c : source) lines += c == '\n';
  for (auto _ : state) {
    if (!compile({"Bench.ice"}, false)) {
      state.SkipWithError("compile failed");
      return;
    }
  }
  state.counters["lines"] = benchmark::Counter(static_cast<double>(lines * state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_IceCompile);

int main(int argc, char** argv) {
  // The compiler's preferences directory goes to the benchmark's own home.
  bench::BenchHome home("qv_bench_ice");
  if (std::getenv("QV_BENCH_ICE_NAMES") != nullptr) {
    for (const Job& job : kJobs) std::printf("job %s\n", job.name);
    return 0;
  }
  if (const char* job = std::getenv("QV_BENCH_ICE_JOB")) return runOneJob(job);
  if (std::getenv("QV_BENCH_ICE_CHECK") != nullptr) return checkResults();
  registerRounds();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return printSummary();
}
