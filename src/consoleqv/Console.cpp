#include "consoleqv/Console.h"

#include "consoleqv/ConsoleStandIn.h"
#include "gui/ComponentTree.h"

namespace {
Console* sConsole = nullptr;
}  // namespace

Console* Console::getInstance() {
  if (sConsole == nullptr) sConsole = new Console;
  return sConsole;
}

void Console::destroyInstance() {
  delete sConsole;
  sConsole = nullptr;
}

bool Console::exists() { return sConsole != nullptr; }

Console::Console() { ConsoleStandIn::build(); }

void Console::draw() {
  ++mFrames;
  ComponentTree::getInstance()->draw();
}
