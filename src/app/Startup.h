#ifndef QV_APP_STARTUP_H
#define QV_APP_STARTUP_H

#include <string>

// The start-up routines of the game, called by main in a fixed order.

// What an error-level setting turns into: the line written before the
// filter changes, and the letter filter.
struct ErrorLevelPreset {
  std::string line;
  std::string filter;
};
ErrorLevelPreset errorLevelPreset(const std::string& level);

// Moves the log to the preferences directory, sets the letter filter from
// "user/rodevedod/world/errorLevel" (default "e") and installs the fatal
// error display, the silent error hook and the VM error report.
void setErrorLevel();

// Queues the console script "exec text/default.cfg"; it runs from the frame
// loop, before what the program's own options queue.
void queueConsoleScript();

// The program's own options, which stand after "--": --verify, --view or
// --viewer with a model, --showerror, --fatalerror, --assert, --generate and
// --exec with a script. Anything else is skipped.
void parseCommandLine(int argc, char** argv);

// Whether the program's own options hold --generate, which writes the ICE
// system headers and ends before any window opens. The values of --view,
// --viewer and --exec are skipped as parseCommandLine skips them.
bool generatesHeadersOnly(int argc, char** argv);

// Seeds the random numbers, enters the debug flags, resets the clocks, reads
// the debugging and scissor settings and sets up the world camera and the
// event map. Always true.
bool initGame();

// Installs the event map named by "user/event/eventmap" (default
// "text/eventmap1.map").
void loadEventMap();

// Opens the game window through the display manager.
bool openWindow();

// Starts the sound back end, the sound effects and the music. When the back
// end cannot start (no audio device), one line (soundOffMessage) says so and
// the silent back end takes its place.
void initAudio();
// "Sound is off: no audio device could be opened (reason)."; without the
// parenthesis for an empty reason.
std::string soundOffMessage(const std::string& reason);

// The sample rate and channel count initAudio asks for: the settings
// truncated, and the defaults for values of 0 or below.
int audioSampleRate();
int audioChannelCount();

// The exit code when the GL library cannot be loaded or the window cannot
// be opened.
constexpr int kStartupStopped = 1;
// The exit code of --generate when a system header could not be written.
constexpr int kGenerateFailed = 2;

// The whole program: start-up, the frame loop and shut-down; 0 after a
// normal end, kStartupStopped when the window could not be had.
int runGame(int argc, char** argv);

#endif
