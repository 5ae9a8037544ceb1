// The console in the real program on Mesa's software renderer at 800 x 600
// (run under xvfb-run): the milliseconds from the console's creation (just
// before the first layout program runs, every shipped layout loaded) to the
// end of its first drawn frame, and the milliseconds of a whole frame pass
// with the "ConsoleLayout" root shown (the median of the measured passes).
// Each iteration is one run of the game in a process of its own; run it
// with --benchmark_repetitions for medians over runs, and give the X server
// -noreset (xvfb-run -s "-noreset ..."): each run's program is its last
// client, and a server that resets then refuses the next run's program.
#include "BenchHome.h"
#include "consoleqv/Console.h"
#include "gui/ComponentTree.h"
#include "support/run/GameRun.h"
#include "support/TestHome.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMeasuredPasses = 200;
// Where the pointer waits, on the frame's right edge.
constexpr int kParkX = 780;
constexpr int kParkY = 320;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The figure of the report line "<name> <value>", or -1.
double figure(const qvtest::GameRunResult& result, const std::string& name) {
  const std::string prefix = name + " ";
  for (const std::string& line : result.report) {
    if (line.compare(0, prefix.size(), prefix) == 0) return std::atof(line.c_str() + prefix.size());
  }
  return -1;
}

double median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

qvtest::GameRunResult consoleRun() {
  qvtest::GameRun run("console_bench");
  run.profileLine("errorLevel=e");
  // The first pass after the console's first frame: its creation is over.
  run.watch([](qvtest::GameRun& r) {
    static bool timed = false;
    if (timed || !Console::exists() || Console::getInstance()->getFrames() < 1) return;
    timed = true;
    r.fact("creation ms " + std::to_string(milliseconds(Clock::now() - Console::getInstance()->getCreationTime())));
  });
  run.step("shown", [](qvtest::GameRun& r) { r.pointAtPixel(kParkX, kParkY); }, [](qvtest::GameRun& r) {
    bool active = false;
    return qvtest::GameRun::consoleShown(r) && ComponentTree::getInstance()->getRootActiveState("ConsoleLayout", active) &&
           active && r.passesInStep() > 4;
  });
  run.step("frames", nullptr, [](qvtest::GameRun& r) {
    static std::vector<Clock::time_point> passes;
    passes.push_back(Clock::now());
    if (static_cast<int>(passes.size()) <= kMeasuredPasses) return false;
    std::vector<double> frames;
    for (size_t i = 1; i < passes.size(); ++i) frames.push_back(milliseconds(passes[i] - passes[i - 1]));
    r.fact("frame ms " + std::to_string(median(frames)));
    return true;
  }, kMeasuredPasses + 10);
  return run.run();
}

void BM_ConsoleStart(benchmark::State& state) {
  // The run's screenshots and logs go to a folder of its own.
  const std::string output = qvtest::makeTempDir("console-bench");
  setenv("QV_RUN_OUTPUT", output.c_str(), 1);
  double creationMs = -1;
  double frameMs = -1;
  bool measured = true;
  for (auto _ : state) {
    const qvtest::GameRunResult result = consoleRun();
    creationMs = figure(result, "creation ms");
    frameMs = figure(result, "frame ms");
    if (!result.child.exited || result.child.status != 0 || creationMs < 0 || frameMs < 0) {
      state.SkipWithError(("the console run did not reach its measures\n" + result.describe()).c_str());
      measured = false;
      break;
    }
  }
  // QV_BENCH_KEEP keeps the run's screenshots and logs for a look.
  if (std::getenv("QV_BENCH_KEEP") == nullptr) std::filesystem::remove_all(output);
  if (!measured) return;
  state.counters["creation_ms"] = creationMs;
  state.counters["frame_ms"] = frameMs;
}

}  // namespace

BENCHMARK(BM_ConsoleStart)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  // The game runs' copies of the game folder, their homes and the child
  // processes' files go to the benchmark's own temporary home (kept with
  // QV_BENCH_KEEP).
  return bench::runInTemporaryHome(argc, argv, nullptr, std::getenv("QV_BENCH_KEEP") != nullptr);
}
