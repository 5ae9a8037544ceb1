#ifndef QV_CONSOLEQV_TUTORIAL_TUTORIALCOMMANDS_H
#define QV_CONSOLEQV_TUTORIAL_TUTORIALCOMMANDS_H

#include "util/ConsoleCommand.h"

#include <cstdint>
#include <string>

class Color;

// The console commands that switch, show, move and recolour the tutorial.
// Each has one static instance; the machine's getInstance calls the anchor
// so that the unit is linked wherever the tutorial is.
void linkTutorialCommands();

// "0x..." hexadecimal, "0..." octal, else decimal, as an unsigned 32-bit
// number (too large: all bits set; no number: 0); then red from the low byte
// up to alpha in the high byte.
Color tutorialColorFromWord(const std::string& word);

class ToggleTutorialCommand : public ConsoleCommand {
public:
  ToggleTutorialCommand() : ConsoleCommand("toggletutorial") {}
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
  bool showInHelp() override { return true; }
};

class ShowTutorialStateCommand : public ConsoleCommand {
public:
  ShowTutorialStateCommand() : ConsoleCommand("showtutorialstate") {}
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
};

class SetTutorialStateCommand : public ConsoleCommand {
public:
  SetTutorialStateCommand() : ConsoleCommand("settutorialstate") {}
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
};

class ShowTutorialMachineCommand : public ConsoleCommand {
public:
  ShowTutorialMachineCommand() : ConsoleCommand("showtutorialmachine") {}
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
};

class SetTutorialColorCommand : public ConsoleCommand {
public:
  SetTutorialColorCommand() : ConsoleCommand("settutorialcolor") {}
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
};

#endif
