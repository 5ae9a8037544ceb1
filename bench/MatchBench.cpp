// The game's battle in the real program on Mesa's software renderer at
// 800 x 600 (run under xvfb-run): milliseconds per frame of the frame loop
// and per world step, with the battle's two vehicles and with crowds of 8
// and 32 copies of them (bench-only scenarios that load the battle's
// vehicles again and again), and the empty arena. Each size runs in a
// process of its own, so give the X server -noreset (xvfb-run -s "-noreset
// ..."): each size's program is its last client, and a server that resets
// then refuses the next size's program, which skips that size.
#include "BenchHome.h"
#include "support/run/GameRun.h"
#include "support/run/MatchDriver.h"
#include "support/ChildProcess.h"
#include "support/TestHome.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kMeasuredFrames = 200;

// The figure of the report line "<name> <value>", or -1.
double figure(const std::string& report, const std::string& name) {
  std::ifstream in(report);
  const std::string prefix = name + " ";
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, prefix.size(), prefix) == 0) return std::atof(line.c_str() + prefix.size());
  }
  return -1;
}

void BM_MatchFrame(benchmark::State& state, const std::string& scenario) {
  const std::string scenarios = QV_BENCH_GAME_DIR "/Scenarios/" + scenario + ".vmf";
  const std::string crowd = QV_BENCH_CROWDS "/Scenarios/" + scenario + ".vmf";
  const std::string fixture = QV_BENCH_FIXTURES "/Scenarios/" + scenario + ".vmf";
  if (!std::filesystem::exists(scenarios) && !std::filesystem::exists(crowd) && !std::filesystem::exists(fixture)) {
    state.SkipWithError((scenario + " is not built").c_str());
    return;
  }
  double frameMs = 0;
  double frameCpuMs = 0;
  double stepMs = 0;
  double stepCpuMs = 0;
  double vehicles = 0;
  double glCalls = 0;
  for (auto _ : state) {
    const std::string game = qvtest::gameFolderCopy(QV_BENCH_GAME_DIR, {QV_BENCH_CROWDS, QV_BENCH_FIXTURES});
    const std::string home = qvtest::makeTempDir("match-bench-home");
    std::filesystem::create_directories(home + "/.vesk/quintaver");
    // QV_BENCH_SCRIPT_LOG=1 logs the scripts' own lines (hits, deaths, radar
    // contacts), so that two builds' runs can be compared (with
    // QV_MATCH_KEEP).
    const char* scriptLog = std::getenv("QV_BENCH_SCRIPT_LOG");
    if (scriptLog != nullptr && std::string(scriptLog) == "1") {
      std::ofstream(home + "/.vesk/quintaver/userprofile.txt") << "errorLevel=ewiz\n";
    }
    match::MatchPlan plan;
    plan.scenario = scenario;
    plan.measureFrames = kMeasuredFrames;
    // QV_BENCH_PER_FACE=1 measures the face-by-face drawing.
    const char* perFace = std::getenv("QV_BENCH_PER_FACE");
    plan.perFaceDrawing = perFace != nullptr && std::string(perFace) == "1";
    const qvtest::ChildResult child = qvtest::runInChild([&] { return match::runMatch(plan, game, home); });
    const std::string report = home + "/.vesk/quintaver/match-report.txt";
    frameMs = figure(report, "frame ms");
    frameCpuMs = figure(report, "frame cpu ms");
    stepMs = figure(report, "step ms");
    stepCpuMs = figure(report, "step cpu ms");
    vehicles = figure(report, "vehicles");
    glCalls = figure(report, "gl calls");
    std::filesystem::remove_all(game);
    // QV_MATCH_KEEP keeps the run's logs for a look.
    if (std::getenv("QV_MATCH_KEEP") == nullptr) std::filesystem::remove_all(home);
    if (!child.exited || child.status != 0 || frameMs < 0 || stepMs < 0) {
      state.SkipWithError("the match did not run to its measure");
      return;
    }
  }
  state.counters["frame_ms"] = frameMs;
  state.counters["frame_cpu_ms"] = frameCpuMs;
  state.counters["step_ms"] = stepMs;
  state.counters["step_cpu_ms"] = stepCpuMs;
  state.counters["vehicles"] = vehicles;
  state.counters["gl_calls"] = glCalls;
}

}  // namespace

// The arena alone (the match run's empty battle): the floor of the figures.
BENCHMARK_CAPTURE(BM_MatchFrame, no_vehicles, std::string("s_MatchFixture"))->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_MatchFrame, two_vehicles, std::string("s_Brawl"))->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_MatchFrame, eight_vehicles, std::string("s_BrawlCrowd8"))->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_MatchFrame, thirty_two_vehicles, std::string("s_BrawlCrowd32"))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  // The game runs' copies of the game folder, their homes and the child
  // processes' files go to the benchmark's own temporary home (kept with
  // QV_MATCH_KEEP).
  return bench::runInTemporaryHome(argc, argv, nullptr, std::getenv("QV_MATCH_KEEP") != nullptr);
}
