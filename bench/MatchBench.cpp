// The game's battle in the real program on Mesa's software renderer at
// 800 x 600 (run under xvfb-run): milliseconds per frame of the frame loop
// (least and middle pass) and per world step, with the battle's two
// vehicles and with crowds of 8, 32, 64 and 128 of them (bench-only
// variants of the battle with more vehicles a team), and the empty arena;
// beside them the renderer's own floor at the same size: a frame that only
// clears and swaps, and one that draws a single textured quad over the
// whole window. Each case runs in a process of its own, so give the X
// server -noreset (xvfb-run -s "-noreset ..."): each case's program is its
// last client, and a server that resets then refuses the next one, which
// skips that case. The summary at the end gives the ratios that compare
// across machines: arena / textured floor, and what each of the 128
// vehicles adds to the arena's frame.
#include "BenchHome.h"
#include "support/run/FrameTimes.h"
#include "support/run/GameRun.h"
#include "support/run/MatchDriver.h"
#include "support/ChildProcess.h"
#include "support/ScreenshotPixels.h"
#include "support/TestHome.h"

#include "app/GLFunctions.h"
#include "graphics/GLCalls.h"

#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kMeasuredFrames = 200;
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Frames the floor draws before it is timed.
constexpr int kFloorWarmFrames = 20;
constexpr int kFloorTexture = 256;
// The least distance between two of a crowd's vehicles when the measure
// begins: they stand apart (three units between neighbours).
constexpr double kApart = 2.0;
// The game's log in its preferences folder.
const char* const kGameLog = "quintav.log";

// What each case measured, for the summary.
struct Figures {
  double frameMin = -1;
  double frameMedian = -1;
  double glCalls = -1;
  double stepMs = -1;
  double vehicles = -1;
  double overdraw = -1;  // fragments a pixel, when counted
};
std::map<std::string, Figures> sFigures;

// The figure of the report line "<name> <value>", or -1 (a longer name
// that begins with this one, "step ms median" for "step ms", is another
// figure).
double figure(const std::string& report, const std::string& name) {
  std::ifstream in(report);
  const std::string prefix = name + " ";
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, prefix.size(), prefix) != 0) continue;
    char* end = nullptr;
    const double value = std::strtod(line.c_str() + prefix.size(), &end);
    if (end != line.c_str() + prefix.size() && *end == '\0') return value;
  }
  return -1;
}

// The floor in the child: a window as the game's, then frames of a clear
// and a swap, with one full-window quad of a 256 x 256 texture (linear
// filter, modulated, depth tested as the arena's faces are) between them
// when textured; the least and middle frame, swap to swap, go to the
// report file.
int drawFloor(bool textured, const std::string& report) {
  if (SDL_Init(SDL_INIT_VIDEO) < 0 || SDL_GL_LoadLibrary("libGL.so.1") != 0) return 2;
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  if (SDL_SetVideoMode(kWidth, kHeight, 0, SDL_OPENGL) == nullptr || !loadGLFunctions()) return 3;
  graphics::GLCalls& gl = graphics::glCalls();
  gl.glViewport(0, 0, kWidth, kHeight);
  gl.glClearColor(0.1f, 0.1f, 0.3f, 1.0f);
  gl.glEnable(GL_DEPTH_TEST);
  gl.glMatrixMode(GL_PROJECTION);
  gl.glLoadIdentity();
  gl.glOrtho(0, 1, 0, 1, -1, 1);
  gl.glMatrixMode(GL_MODELVIEW);
  gl.glLoadIdentity();
  GLuint texture = 0;
  if (textured) {
    std::vector<unsigned char> texels(static_cast<size_t>(kFloorTexture) * kFloorTexture * 3);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<unsigned char>((i * 37) ^ (i >> 7));
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kFloorTexture, kFloorTexture, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glEnable(GL_TEXTURE_2D);
  }
  std::vector<double> frames;
  auto last = std::chrono::steady_clock::now();
  for (int i = 0; i < kFloorWarmFrames + kMeasuredFrames; ++i) {
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (textured) {
      gl.glColor3f(1, 1, 1);
      gl.glBegin(GL_QUADS);
      gl.glTexCoord2f(0, 0);
      gl.glVertex3f(0, 0, 0);
      gl.glTexCoord2f(4, 0);
      gl.glVertex3f(1, 0, 0);
      gl.glTexCoord2f(4, 3);
      gl.glVertex3f(1, 1, 0);
      gl.glTexCoord2f(0, 3);
      gl.glVertex3f(0, 1, 0);
      gl.glEnd();
    }
    SDL_GL_SwapBuffers();
    const auto now = std::chrono::steady_clock::now();
    if (i >= kFloorWarmFrames) frames.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
  std::ofstream(report) << "frame ms min " << qvtest::lowest(frames) << "\nframe ms median " << qvtest::middle(frames)
                        << "\n";
  SDL_Quit();
  return 0;
}

void BM_Floor(benchmark::State& state, const std::string& name, bool textured) {
  for (auto _ : state) {
    const std::string folder = qvtest::makeTempDir("floor-bench");
    const std::string report = folder + "/floor-report.txt";
    const qvtest::ChildResult child = qvtest::runInChild([&] { return drawFloor(textured, report); });
    Figures& figures = sFigures[name];
    figures.frameMin = figure(report, "frame ms min");
    figures.frameMedian = figure(report, "frame ms median");
    std::filesystem::remove_all(folder);
    if (!child.exited || child.status != 0 || figures.frameMin < 0) {
      state.SkipWithError("no GL window for the floor (run under xvfb-run)");
      return;
    }
    state.counters["frame_min_ms"] = figures.frameMin;
    state.counters["frame_median_ms"] = figures.frameMedian;
  }
}

// QV_BENCH_SHOTS=<folder> keeps the run's first and last measured frames
// there as <scenario>_first.tga and <scenario>_last.tga, with its logs
// beside them (<scenario>.log: the game's log; <scenario>-messages.txt);
// QV_BENCH_SHOTS_BEFORE=<folder> of another build's run holds each frame
// against that run's: the cells of a 32 x 24 grid whose mean colour differs
// by more than 12 of 255 in a channel, as a counter (0: the same picture).
void keepShots(const std::string& scenario, const std::string& preferences, benchmark::State& state) {
  const char* keep = std::getenv("QV_BENCH_SHOTS");
  const char* before = std::getenv("QV_BENCH_SHOTS_BEFORE");
  for (const char* shot : {"first", "last"}) {
    const std::string taken = preferences + "/bench_" + shot + "00.tga";
    const std::string name = scenario + "_" + shot + ".tga";
    if (before != nullptr) {
      const qvtest::ScreenshotPixels now = qvtest::ScreenshotPixels::read(taken);
      const qvtest::ScreenshotPixels then = qvtest::ScreenshotPixels::read(std::string(before) + "/" + name);
      state.counters[std::string("cells_differing_") + shot] =
          now.empty() || then.empty() ? -1 : now.differingCells(then, 32, 24, 12.0f);
    }
    if (keep != nullptr) {
      std::filesystem::create_directories(keep);
      std::error_code ignored;
      std::filesystem::copy_file(taken, std::string(keep) + "/" + name,
                                 std::filesystem::copy_options::overwrite_existing, ignored);
    }
  }
  if (keep == nullptr) return;
  std::error_code ignored;
  std::filesystem::copy_file(preferences + "/match-messages.txt", std::string(keep) + "/" + scenario + "-messages.txt",
                             std::filesystem::copy_options::overwrite_existing, ignored);
  std::filesystem::copy_file(preferences + "/" + kGameLog, std::string(keep) + "/" + scenario + ".log",
                             std::filesystem::copy_options::overwrite_existing, ignored);
  std::filesystem::copy_file(preferences + "/match-report.txt", std::string(keep) + "/" + scenario + "-report.txt",
                             std::filesystem::copy_options::overwrite_existing, ignored);
}

// The least distance on the ground between two of the vehicles the report
// places ("vehicle <id> at (x, y, z)"), or -1 with fewer than two.
double closestPair(const std::string& report) {
  std::ifstream in(report);
  std::vector<std::pair<double, double>> places;
  for (std::string line; std::getline(in, line);) {
    double x = 0;
    double y = 0;
    double z = 0;
    int id = 0;
    if (std::sscanf(line.c_str(), "vehicle %d at (%lf, %lf, %lf)", &id, &x, &y, &z) == 4) places.emplace_back(x, y);
  }
  double closest = -1;
  for (size_t i = 0; i < places.size(); ++i) {
    for (size_t j = i + 1; j < places.size(); ++j) {
      const double d = std::hypot(places[i].first - places[j].first, places[i].second - places[j].second);
      if (closest < 0 || d < closest) closest = d;
    }
  }
  return closest;
}

// Whether the environment variable is "1".
bool flagSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && std::string(value) == "1";
}

// The vehicles a crowd scenario is named for (s_BrawlCrowd<N>), or -1.
int crowdSize(const std::string& scenario) {
  const std::string stem = "s_BrawlCrowd";
  return scenario.compare(0, stem.size(), stem) == 0 ? std::atoi(scenario.c_str() + stem.size()) : -1;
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
  double frameMin = 0;
  double frameMedian = 0;
  double frameCpuMs = 0;
  double stepMs = 0;
  double stepCpuMs = 0;
  double vehicles = 0;
  double glCalls = 0;
  double overdraw = -1;
  double closest = -1;
  for (auto _ : state) {
    const std::string game = qvtest::gameFolderCopy(QV_BENCH_GAME_DIR, {QV_BENCH_CROWDS, QV_BENCH_FIXTURES});
    const std::string home = qvtest::makeTempDir("match-bench-home");
    std::filesystem::create_directories(home + "/.vesk/quintaver");
    // QV_BENCH_SCRIPT_LOG=1 logs the scripts' own lines (hits, deaths, radar
    // contacts), so that two builds' runs can be compared (with
    // QV_MATCH_KEEP).
    // QV_BENCH_OVERDRAW=1 counts the fragments each measured frame draws
    // (a stencil buffer and its read-back: the times of such a run are not
    // the game's).
    const bool countOverdraw = flagSet("QV_BENCH_OVERDRAW");
    const bool scriptLog = flagSet("QV_BENCH_SCRIPT_LOG");
    if (scriptLog || countOverdraw) {
      std::ofstream profile(home + "/.vesk/quintaver/userprofile.txt");
      if (scriptLog) profile << "errorLevel=ewiz\n";
      if (countOverdraw) profile << "stencilBits=8\n";
    }
    match::MatchPlan plan;
    plan.scenario = scenario;
    plan.measureFrames = kMeasuredFrames;
    // QV_BENCH_PER_FACE=1 measures the face-by-face drawing.
    plan.perFaceDrawing = flagSet("QV_BENCH_PER_FACE");
    plan.countOverdraw = countOverdraw;
    const qvtest::ChildResult child = qvtest::runInChild([&] { return match::runMatch(plan, game, home); });
    const std::string report = home + "/.vesk/quintaver/match-report.txt";
    frameMs = figure(report, "frame ms");
    frameMin = figure(report, "frame ms min");
    frameMedian = figure(report, "frame ms median");
    frameCpuMs = figure(report, "frame cpu ms");
    stepMs = figure(report, "step ms");
    stepCpuMs = figure(report, "step cpu ms");
    vehicles = figure(report, "vehicles");
    glCalls = figure(report, "gl calls");
    overdraw = figure(report, "overdraw");
    closest = closestPair(report);
    std::filesystem::remove_all(game);
    keepShots(scenario, home + "/.vesk/quintaver", state);
    // QV_MATCH_KEEP keeps the run's logs for a look.
    if (std::getenv("QV_MATCH_KEEP") == nullptr) std::filesystem::remove_all(home);
    if (!child.exited || child.status != 0 || frameMs < 0 || stepMs < 0) {
      state.SkipWithError("the match did not run to its measure");
      return;
    }
    // A crowd that stopped loading, or stands stacked, is not a match's.
    const int size = crowdSize(scenario);
    if (size > 0 && (vehicles != size || closest < kApart)) {
      state.SkipWithError(("the crowd of " + std::to_string(size) + " holds " + std::to_string(int(vehicles)) +
                           " vehicles, the closest two " + std::to_string(closest) + " apart")
                              .c_str());
      return;
    }
  }
  Figures& figures = sFigures[scenario];
  figures.frameMin = frameMin;
  figures.frameMedian = frameMedian;
  figures.glCalls = glCalls;
  figures.stepMs = stepMs;
  figures.vehicles = vehicles;
  figures.overdraw = overdraw;
  state.counters["frame_ms"] = frameMs;
  state.counters["frame_min_ms"] = frameMin;
  state.counters["frame_median_ms"] = frameMedian;
  state.counters["frame_cpu_ms"] = frameCpuMs;
  state.counters["step_ms"] = stepMs;
  state.counters["step_cpu_ms"] = stepCpuMs;
  state.counters["vehicles"] = vehicles;
  state.counters["closest"] = closest;
  state.counters["gl_calls"] = glCalls;
  if (overdraw >= 0) state.counters["overdraw"] = overdraw;
}

}  // namespace

// The arena alone (the match run's empty battle): the floor of the figures.
// The renderer's floor: a frame that only clears and swaps, and one that
// draws one textured quad over the window.
BENCHMARK_CAPTURE(BM_Floor, floor_clear_swap, std::string("clear"), false)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_Floor, floor_textured_quad, std::string("quad"), true)->Iterations(1)->Unit(benchmark::kSecond);
// The arena alone (the match run's empty battle).
BENCHMARK_CAPTURE(BM_MatchFrame, no_vehicles, std::string("s_MatchFixture"))->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_MatchFrame, two_vehicles, std::string("s_Brawl"))->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_MatchFrame, eight_vehicles, std::string("s_BrawlCrowd8"))->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_MatchFrame, thirty_two_vehicles, std::string("s_BrawlCrowd32"))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_MatchFrame, sixty_four_vehicles, std::string("s_BrawlCrowd64"))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_MatchFrame, hundred_twenty_eight_vehicles, std::string("s_BrawlCrowd128"))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

namespace {

// One line a case, then the ratios, for the note.
void printSummary() {
  std::printf("\n%-16s %9s %9s %9s %9s %8s\n", "case", "min ms", "median ms", "gl calls", "step ms", "vehicles");
  const std::vector<std::pair<std::string, std::string>> order = {
      {"clear", "floor: clear"}, {"quad", "floor: quad"},       {"s_MatchFixture", "arena"},
      {"s_Brawl", "2 vehicles"}, {"s_BrawlCrowd8", "8"},        {"s_BrawlCrowd32", "32"},
      {"s_BrawlCrowd64", "64"},  {"s_BrawlCrowd128", "128"}};
  for (const auto& [key, label] : order) {
    const auto found = sFigures.find(key);
    if (found == sFigures.end()) continue;
    const Figures& f = found->second;
    std::printf("%-16s %9.2f %9.2f %9.0f %9.3f %8.0f", label.c_str(), f.frameMin, f.frameMedian, f.glCalls, f.stepMs,
                f.vehicles);
    if (f.overdraw >= 0) std::printf("  overdraw %.2f", f.overdraw);
    std::printf("\n");
  }
  const auto quad = sFigures.find("quad");
  const auto arena = sFigures.find("s_MatchFixture");
  const auto crowd = sFigures.find("s_BrawlCrowd128");
  if (quad != sFigures.end() && arena != sFigures.end() && quad->second.frameMin > 0) {
    std::printf("arena / textured floor: %.2f (min), %.2f (median)\n", arena->second.frameMin / quad->second.frameMin,
                arena->second.frameMedian / quad->second.frameMedian);
  }
  if (arena != sFigures.end() && crowd != sFigures.end() && crowd->second.vehicles > 0) {
    const double n = crowd->second.vehicles;
    std::printf("(128 - arena) / 128: %.3f ms (min), %.3f ms (median), %.1f gl calls a vehicle\n",
                (crowd->second.frameMin - arena->second.frameMin) / n,
                (crowd->second.frameMedian - arena->second.frameMedian) / n,
                (crowd->second.glCalls - arena->second.glCalls) / n);
  }
  const auto step32 = sFigures.find("s_BrawlCrowd32");
  if (step32 != sFigures.end() && crowd != sFigures.end() && step32->second.stepMs > 0) {
    std::printf("step 128 / step 32: %.2f\n", crowd->second.stepMs / step32->second.stepMs);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The game runs' copies of the game folder, their homes and the child
  // processes' files go to the benchmark's own temporary home (kept with
  // QV_MATCH_KEEP).
  const int code = bench::runInTemporaryHome(argc, argv, nullptr, std::getenv("QV_MATCH_KEEP") != nullptr);
  printSummary();
  return code;
}
