#ifndef QV_APP_FRAMELOOP_H
#define QV_APP_FRAMELOOP_H

#include <cstdint>

// The frame loop: one pass per frame until the quit flag is set, then the
// shut-down in order.

// Counts the passes down to the one deferred OpenConsole event: true on the
// fourth call and never again.
class ConsoleOpenCountdown {
public:
  bool tick();

private:
  int32_t mPassesLeft = 3;  // -1 once the event is posted
};

// Counts the event pump's calls: true on the calls that poll the music
// player (the first, the 301st, the 601st ...).
class PumpCounter {
public:
  static constexpr int32_t kPollInterval = 300;
  bool countCall();

private:
  int32_t mCalls = 0;
};

// What a pass does with the queues: due events are all delivered (and the
// command lines wait); in a quiet pass outside a running game one command
// line runs; in a running game the command lines wait.
void processQueuedEvents();

// Takes the window system's events except key and mouse-button ones:
// activity changes, mouse focus and quit requests.
void pumpSystemEvents();

// Moves the sounds that follow world objects to their objects, and the
// listener to the world camera; every frame.
void updateSoundListener();

// One step of a running game, unless the simulation clock is paused: a new
// frame of the collision debug file, then the world step in its order; the
// sound listener follows the camera in any case.
void updateGameFrame();

// One pass of the loop.
void runFramePass();

// Passes until the quit flag is set.
void runFrameLoop();

// Called before every pass of runFrameLoop, where a test drives the game
// (its clock, its commands, its screenshots); null for none, as in the
// game. Returns the hook installed before.
using FramePassHook = void (*)();
FramePassHook setFramePassHook(FramePassHook hook);

// Releases the world, the console, the music and sound and the window.
void WinClose();

// Everything after the loop, in order.
void shutDown();

#endif
