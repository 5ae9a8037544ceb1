#ifndef QV_WORLD_WORLDCOMMANDS_H
#define QV_WORLD_WORLDCOMMANDS_H

#include "util/ConsoleCommand.h"

// The world's console commands. Each replies its usage text, and changes
// nothing, when it is not given exactly its own number of arguments.

// "loadscenario <name>": selects the scenario and loads its arena.
class LoadScenario : public ConsoleCommand {
public:
  LoadScenario();
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
};

// "togglealphadrawing": switches the drawing of alpha objects (debugging).
class ToggleAlphaDrawing : public ConsoleCommand {
public:
  ToggleAlphaDrawing();
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
};

// "setscenariotimeout <seconds>": ends runs after that time; 0 (or less,
// or text that is no number) means no time-out.
class SetScenarioTimeout : public ConsoleCommand {
public:
  SetScenarioTimeout();
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
};

// Keeps the commands' unit in every program that links the world.
void anchorWorldCommands();

#endif
