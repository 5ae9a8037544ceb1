#ifndef QV_APP_GAMECOMMANDS_H
#define QV_APP_GAMECOMMANDS_H

#include "util/ConsoleCommand.h"

// The console commands of a competition: pause, the debug drawing of
// bounding boxes and debug vectors, and the music. Each answers its usage
// text, and does nothing else, when the number of words is not its own.
// None tests the game mode: the flags take effect where the drawers read
// them.

// "togglepause": delivers a TogglePause event at once, so the game handler
// has paused or resumed the world when the command returns.
class TogglePause : public ConsoleCommand {
public:
  TogglePause();
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
  bool showInHelp() override;
};

// "drawboundingboxes <0/1>": any number but 0 switches the drawing on.
class DrawBoundingBoxes : public ConsoleCommand {
public:
  DrawBoundingBoxes();
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
  bool showInHelp() override;
};

class ToggleBoundingBoxes : public ConsoleCommand {
public:
  ToggleBoundingBoxes();
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
  bool showInHelp() override;
};

// Not listed in help.
class ToggleDebugVectors : public ConsoleCommand {
public:
  ToggleDebugVectors();
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
  bool showInHelp() override;
};

// "playtrack <n>": the music player plays track n, repeating it.
class PlayTrack : public ConsoleCommand {
public:
  PlayTrack();
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
  bool showInHelp() override;
};

// A command word read as a decimal number: leading blanks and a sign are
// allowed, reading stops at the first other character, no digits read as 0,
// and a number beyond 32 bits is held at the nearest limit.
int32_t readCommandNumber(const std::string& word);

// Keeps the commands' unit in every program that links the shell.
void anchorGameCommands();

#endif
