#include "consoleqv/Console.h"

#include "consoleqv/ConsoleStandIn.h"
#include "consoleqv/GuiLayoutBuilder.h"
#include "assets/AssetTree.h"
#include "gui/ComponentTree.h"
#include "util/ErrorLog.h"
#include "vm/TempVm.h"
#include "vm/VirtualMachine.h"

#include <set>
#include <string>
#include <strings.h>

namespace {
Console* sConsole = nullptr;

const char* const kLayoutFolder = "layouts";
const char* const kLayoutExtension = "vmf";
const char* const kLayoutBase = "layouts/ConsoleLayout.vmf";
const char* const kLayoutSystemObject = "LayoutSystemObject";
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

Console::Console() {
  ConsoleStandIn::build();
  GuiLayoutBuilder::install();
  loadFromBSLICE();
}

bool Console::loadFromBSLICE() {
  std::set<std::string> paths;
  AssetTree::getInstance()->findMatchingFiles(kLayoutFolder, kLayoutExtension, paths);
  bool result = false;
  for (const std::string& path : paths) {
    if (strcasecmp(path.c_str(), kLayoutBase) == 0) continue;
    TempVm temp;
    VirtualMachine* vm = temp.getVM();
    result = vm != nullptr && vm->loadVMF(path, false, kLayoutSystemObject);
    if (!result) ErrorLog::printErrorAndSuspend("Console::loadFromBSLICE(): Couldn't load layout from %s.\n", path.c_str());
  }
  ComponentTree::getInstance()->enableModeNotifications();
  return result;
}

void Console::draw() {
  ++mFrames;
  ComponentTree::getInstance()->draw();
}
