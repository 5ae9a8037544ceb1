#ifndef QV_UTIL_REMCOMMAND_H
#define QV_UTIL_REMCOMMAND_H

#include "util/ConsoleCommand.h"

// "rem": the comment line of console scripts; does nothing, replies nothing.
class RemCommand : public ConsoleCommand {
public:
  RemCommand();
  std::string executeArgs(const Words& words) override;
  std::string getUsage() override;
  bool showInHelp() override;
};

#endif
