// Compiled ICE programs in the virtual machine beside the same algorithms in
// Lua 5.4, timed in one run so the two can be read side by side, and the
// compiler's speed in source lines per second.
//
// The ICE programs are compiled by the build (bench/programs/*.ice into
// QV_BENCH_CLASS_DIR); the compiler benchmark compiles a generated source
// with the game's grammar tables from QV_GAME_DIR.

#include "assets/AssetTree.h"
#include "assets/PackedFileReader.h"
#include "language/ICECompiler.h"
#include "util/linux/vesk_paths.h"
#include "vm/ICEfunc.h"
#include "vm/VirtualMachine.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

namespace {

// Expected results, the same in both languages.
constexpr int kFib = 46368;
constexpr int kLoop = 2999998;
constexpr int kStrings = 2000;
constexpr int kMethods = 600000;

// Runs its steps once per process, since the ICE benchmarks and the compiler benchmark both call
// it. The flag is set before the work, so later calls return at once. The folder change affects
// the whole process: a relative path used afterwards resolves against QV_GAME_DIR.
void enterGameFolder() {
  static bool entered = false;
  if (entered) return;
  entered = true;
  setenv("QUINTAVER_DATA", QV_GAME_DIR, 1);
  vesk_setproduct("quintaver", "", "");
  vesk_initpaths("qv_bench_ice");
  if (chdir(QV_GAME_DIR) != 0) std::abort();
  AssetTree::getInstance();
  PackedFileReader::install();
}

// Creating the machine and loading the class happen before the timed loop. All iterations share
// one machine, so the program's run must give the same result however often it has been called.
void runIce(benchmark::State& state, const char* className, int expected) {
  enterGameFolder();
  const int16_t id = VirtualMachine::create();
  VirtualMachine* vm = VirtualMachine::findByID(id);
  const std::string path = std::string(QV_BENCH_CLASS_DIR) + "/" + className + ".vmf";
  if (vm == nullptr || !vm->loadVMF(path, true)) {
    state.SkipWithError("the ICE program did not load");
    VirtualMachine::destroyByID(id);
    return;
  }
  vm->setMaxTicks(std::numeric_limits<int32_t>::max());
  for (auto _ : state) {
    // Declared inside the loop, so each iteration pays for a fresh call object, its result check
    // and its destruction.
    ICEfunc<int> run(vm, "run");
    if (!run.succeeded() || run.getResult() != expected) {
      state.SkipWithError("the ICE program gave a wrong result");
      // Leaves by break, not return, so that the machine is still destroyed below; SkipWithError
      // does not end the loop by itself.
      break;
    }
  }
  VirtualMachine::destroyByID(id);
}

// Opening the state and running the file, which defines the global functions, are not timed; an
// iteration is the lookup of the global, the call and the check.
void runLua(benchmark::State& state, const char* function, int expected) {
  lua_State* lua = luaL_newstate();
  luaL_openlibs(lua);
  if (luaL_dofile(lua, QV_BENCH_LUA_FILE) != LUA_OK) {
    state.SkipWithError("the Lua programs did not load");
    lua_close(lua);
    return;
  }
  for (auto _ : state) {
    lua_getglobal(lua, function);
    // lua_tointeger gives 0 for a value that is not a number, which fails the check too because no
    // expected result is 0.
    if (lua_pcall(lua, 0, 1, 0) != LUA_OK || lua_tointeger(lua, -1) != expected) {
      state.SkipWithError("the Lua program gave a wrong result");
      break;
    }
    // Takes the one result off again; otherwise the Lua stack would grow by a slot with each
    // iteration.
    lua_pop(lua, 1);
  }
  lua_close(lua);
}

void BM_IceFib(benchmark::State& state) { runIce(state, "BenchFib", kFib); }
void BM_LuaFib(benchmark::State& state) { runLua(state, "bench_fib", kFib); }
void BM_IceLoop(benchmark::State& state) { runIce(state, "BenchLoop", kLoop); }
void BM_LuaLoop(benchmark::State& state) { runLua(state, "bench_loop", kLoop); }
void BM_IceStrings(benchmark::State& state) { runIce(state, "BenchStrings", kStrings); }
void BM_LuaStrings(benchmark::State& state) { runLua(state, "bench_strings", kStrings); }
void BM_IceMethods(benchmark::State& state) { runIce(state, "BenchMethods", kMethods); }
void BM_LuaMethods(benchmark::State& state) { runLua(state, "bench_methods", kMethods); }

BENCHMARK(BM_IceFib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaFib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IceLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IceStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IceMethods)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaMethods)->Unit(benchmark::kMillisecond);

// A class of many small procedures, the shape of generated vehicle code.
std::string compilerSource(int procedures, int& lines) {
  std::string text = "class BenchCompile\n  total as integer\n";
  // Counts the two header lines and the closing "end class"; each procedure then adds ten, so 200
  // procedures make 2003 lines. Keep the count in step with the text, as the reported speed rests
  // on it.
  lines = 3;
  for (int i = 0; i < procedures; ++i) {
    const std::string n = std::to_string(i);
    text += "  public function step" + n + "(x as integer) as integer\n";
    text += "    y as integer\n";
    text += "    y = x * " + n + " + total\n";
    text += "    if y > 100 then\n      total = total + 1\n    else\n      total = total - 1\n    end if\n";
    text += "    step" + n + " = y\n";
    text += "  end function\n";
    lines += 10;
  }
  text += "end class\n";
  return text;
}

void BM_CompilerLines(benchmark::State& state) {
  enterGameFolder();
  int lines = 0;
  const std::string source = compilerSource(static_cast<int>(state.range(0)), lines);
  // A writable array, because mkdtemp replaces the X characters in place.
  char folder[] = "/tmp/qvbench-XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string path = std::string(folder) + "/BenchCompile.ice";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the compiler reads it.
  std::ofstream(path) << source;
  for (auto _ : state) {
    ICECompiler compiler;
    std::string errors;
    if (!compiler.compile(path, errors)) {
      state.SkipWithError(("the compile failed: " + errors).c_str());
      break;
    }
  }
  // kIsRate divides the total by the elapsed time: 2003 lines over 10 iterations count as 20030
  // lines.
  state.counters["lines"] = benchmark::Counter(static_cast<double>(lines) * state.iterations(),
                                               benchmark::Counter::kIsRate);
  // rmdir removes only an empty folder, so both files must go first.
  std::remove(path.c_str());
  std::remove((std::string(folder) + "/BenchCompile.vmf").c_str());
  rmdir(folder);
}
BENCHMARK(BM_CompilerLines)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
