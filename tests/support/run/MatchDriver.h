#ifndef QV_TESTS_SUPPORT_RUN_MATCHDRIVER_H
#define QV_TESTS_SUPPORT_RUN_MATCHDRIVER_H

#include <string>

namespace match {

// How a match run goes: the scenario the console loads, the seed it starts
// with, the longest simulated match, and every how many frames the world
// is drawn (the frame loop runs every frame; the others draw nothing).
struct MatchPlan {
  std::string scenario;
  int seed = 1234;
  float timeLimit = 120.0f;
  // For the benchmark: after the count, the wall-clock time of this many
  // frame-loop passes, then of as many world steps alone (the frame loop's
  // own game-frame step), written to the report as "vehicles <count>" (and
  // "vehicle <id> at (x, y, z)" for each),
  // "frame ms <mean>" and "step ms <mean>" (and "frame ms min", "frame ms
  // median", "step ms median" of the single passes), with the GL calls of the
  // measured frames per frame ("gl calls <mean>", then "gl call <entry
  // point> <mean>" for each, most first); then the run ends. The first and
  // the last frame measured are photographed ("bench_first", "bench_last").
  // 0 plays the match out.
  int measureFrames = 0;
  // Meshes and shadows drawn face by face (the reference drawing).
  bool perFaceDrawing = false;
  // With measureFrames: every measured frame counts its drawn fragments
  // in the stencil buffer (the game's computeOverdraw; the profile must
  // ask for stencil bits), written as "overdraw <mean fragments a pixel>".
  // The read-back slows the frames: a run that counts is not one to time.
  bool countOverdraw = false;
  // When named, the run watches the match from the arena's special of that
  // name towards the other one (the centres of their marker boxes), set
  // once the scenario has started; otherwise from the scenario's camera.
  std::string watchFrom;
  std::string watchTowards;
  float watchFovY = 0;  // degrees; 0 keeps the camera's
};

// In a fresh process (a forked child): starts the real program with the
// game folder as its data folder and the home as its home, then drives its
// frame loop on a fixed step of 1/20 s of a clock of its own: opens the
// message log "match-messages.txt" with "setconsolelog", loads the
// scenario with "loadscenario", sets the time-out with
// "setscenariotimeout", fixes the seed and starts the scenario as the
// console does, lets it count down and run until it ends (the scenario
// returns to the console itself, or the end-game layout shows and the
// run posts what the console's return key posts) or the time-out ends it,
// and quits with "quit". Screenshots in the preferences folder:
// "match_start" (the first frame after the count), "match_shot" (the first
// frame with a round in flight, a few frames after it was fired),
// "match_countdown" and "match_countdown_hidden" (the first frame of the
// count, and the same frame drawn again without the count's layout),
// "match_end" and "match_end_hidden" (the results, with and without the
// end-game layout) and "match_empty" (the arena after the match,
// without vehicles, seen from the camera of "match_start"). A report of
// what happened, one fact a line, goes to "match-report.txt" in the
// preferences folder. Answers the program's exit code.
int runMatch(const MatchPlan& plan, const std::string& gameDir, const std::string& homeDir);

}  // namespace match

#endif
