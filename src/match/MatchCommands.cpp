// Compiled alone: it registers at start-up through a file-scope object, which a batch would link into every program that uses any file of it.
#include "match/MatchCommands.h"

#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventTypes.h"
#include "match/MatchMaker.h"
#include "system/ShellHost.h"
#include "util/ConsoleCommand.h"
#include "util/StringUtil.h"

#include <cstdlib>
#include <string>
#include <vector>

void anchorPointWeightCommands();

namespace {

void notifyGoManager() { EventDispatcher::addEvent(Event(EvGoManagerChangeNotify)); }

int32_t leadingNumber(const std::string& word) { return static_cast<int32_t>(std::strtol(word.c_str(), nullptr, 10)); }

// "loadvehicle team slot path": empties the slot and loads the vehicle into
// it as an unofficial one.
class LoadVehicle : public ConsoleCommand {
public:
  LoadVehicle() : ConsoleCommand("loadvehicle") {}
  std::string executeArgs(const Words& words) override {
    if (words.size() != 4) return getUsage();
    const std::string& team = words[1];
    const std::string& slot = words[2];
    const std::string& path = words[3];
    const std::string logLine = "LoadVehicle(" + team + "," + slot + "): " + path;
    MatchMaker* match = MatchMaker::getInstance();
    std::string reply;
    if (!match->selectSlot(leadingNumber(team), leadingNumber(slot))) {
      reply = "Couldn't make team " + team + ", slot " + slot + "active\n";
      logMatchMessage(logLine + " -- FAILED (couldn't make team active)");
    } else {
      if (!match->isSlotEmpty(leadingNumber(team), leadingNumber(slot))) {
        match->clearCurrentSlotTemporarily();
        match->confirmClearedSlot();
      }
      if (match->loadSlot(path, kVehicleUnofficial)) {
        reply = "Vehicle " + path + " loaded into team " + team + ", slot " + slot + "\n";
        // A bare chassis becomes a vehicle of the player's: the one it made
        // before while that is still bare, else a new one; the reply says
        // which, as its files are written when it is built.
        std::vector<std::string> parts;
        splitPath(path, parts);
        const std::string made = match->getCurrentVehicleName();
        if (match->slotHasWiring(leadingNumber(team), leadingNumber(slot)) && !made.empty() &&
            compareStringsNoCase(made, parts[2]) != 0) {
          reply = "Vehicle " + path + " loaded into team " + team + ", slot " + slot + ": a chassis, " +
                  (match->reusedBareVehicle() ? "as the vehicle it made before, " : "as a new vehicle, ") + made +
                  "; its files are written when it is built\n";
        }
        logMatchMessage(logLine);
      } else {
        reply = "Couldn't load vehicle " + path + " into team " + team + ", slot " + slot + "\n";
        logMatchMessage(logLine + " -- FAILED (couldn't load)");
      }
    }
    notifyGoManager();
    return reply;
  }
  std::string getUsage() override {
    return "LoadVehicle [team#] [slot#] [scenarioname] - selects and loads the given vehicle into the given team and "
           "slot.\n";
  }
};

class ClearSlots : public ConsoleCommand {
public:
  ClearSlots() : ConsoleCommand("clearslots") {}
  std::string executeArgs(const Words& words) override {
    if (words.size() > 1) return getUsage();
    MatchMaker::getInstance()->clearAllSlots();
    logMatchMessage("ClearSlots");
    notifyGoManager();
    return "All vehicle slots cleared.\n";
  }
  std::string getUsage() override { return "ClearSlots: clear all slots of any loaded vehicles.\n"; }
};

LoadVehicle gLoadVehicle;
ClearSlots gClearSlots;

}  // namespace

void logMatchMessage(const std::string& line) {
  if (ShellHost* shell = ShellHost::installed()) shell->logMessage(line);
}

void anchorMatchCommands() {
  anchorPointWeightCommands();
}
