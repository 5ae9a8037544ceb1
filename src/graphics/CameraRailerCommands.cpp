// Compiled alone: it registers at start-up through a file-scope object, which a batch would link into every program that uses any file of it.
// The camera-rail console commands.
#include "graphics/CameraRailer.h"
#include "graphics/WorldLink.h"
#include "util/ConsoleCommand.h"

#include <cstdlib>

namespace {

// Base of the rail commands, which it keeps out of the help listing. The command's own name is
// words[0], so a size of 1 means no arguments; a count that a command does not accept returns its
// usage text and changes nothing.
class RailCommand : public ConsoleCommand {
public:
  using ConsoleCommand::ConsoleCommand;
  bool showInHelp() override { return false; }
};

class WriteCameraToRailCommand : public RailCommand {
public:
  WriteCameraToRailCommand() : RailCommand("writecameratorail") {}
  std::string executeArgs(const Words& words) override {
    if (words.size() != 1) return getUsage();
    if (!CameraRailer::getInstance()->writeKeyframe()) return "Couldn't write the camera position to the rail file.";
    return "Wrote camera position to rail file.";
  }
  std::string getUsage() override {
    return "WriteCameraToRail: Write the camera position as a rail-keyframe to the camera rail script file.\n";
  }
};

class LoadRailCommand : public RailCommand {
public:
  LoadRailCommand() : RailCommand("loadrail") {}
  std::string executeArgs(const Words& words) override {
    if (words.size() > 2) return getUsage();
    std::string name;
    if (words.size() == 2) {
      name = words[1];
    } else {
      graphics::WorldLink* world = graphics::WorldLink::installed();
      // Without an argument the current scenario names the rail, with the same suffix that
      // setRailFile adds. loadRail puts underscores for blanks, so "my map.rail" is read as
      // "my_map.rail" while the reply shows the blank.
      name = (world != nullptr ? world->getCurrentScenarioVMF() : std::string()) + ".rail";
    }
    CameraRailer* railer = CameraRailer::getInstance();
    const bool loaded = railer->loadRail(name);
    // Keyframe times begin at 0 while the playback clock has been running on; without the restart
    // it could already be past the rail's end.
    if (loaded) railer->restartPlayback();
    return "Attempted to load rail file \"" + name + "\", " + (loaded ? "succeeded." : "failed.");
  }
  std::string getUsage() override { return "LoadRail [filename]: Load the specified camera rail file.\n"; }
};

class SetRailLoopingCommand : public RailCommand {
public:
  SetRailLoopingCommand() : RailCommand("setraillooping") {}
  std::string executeArgs(const Words& words) override {
    if (words.size() != 2) return getUsage();
    // Text that does not start with a number reads as 0, so "on" turns looping off, while 2 turns
    // it on.
    const bool looping = std::strtol(words[1].c_str(), nullptr, 10) != 0;
    CameraRailer::getInstance()->setLooping(looping);
    return std::string("Set camera-rail looping to ") + (looping ? "1" : "0") + ".";
  }
  std::string getUsage() override { return "SetRailLooping [0/1]: Turn camera-rail looping off or on.\n"; }
};

class RestartRailCommand : public RailCommand {
public:
  RestartRailCommand() : RailCommand("restartrail") {}
  std::string executeArgs(const Words& words) override {
    if (words.size() != 1) return getUsage();
    // With no output file open there is nothing to empty, and this succeeds.
    if (!CameraRailer::getInstance()->clearRailFile()) return "Couldn't restart the rail file.";
    return "Restarted the rail file.";
  }
  std::string getUsage() override { return "RestartRail: Delete all the keyframes in the current rail file.\n"; }
};

class StopRailCommand : public RailCommand {
public:
  StopRailCommand() : RailCommand("stoprail") {}
  std::string executeArgs(const Words& words) override {
    if (words.size() != 1) return getUsage();
    // Only playback ends; an open output file keeps taking keyframes.
    CameraRailer::getInstance()->clearRail();
    return "Stopped the rail.";
  }
  std::string getUsage() override { return "StopRail: Stop the currently running rail.\n"; }
};

WriteCameraToRailCommand sWriteCameraToRail;
LoadRailCommand sLoadRail;
SetRailLoopingCommand sSetRailLooping;
RestartRailCommand sRestartRail;
StopRailCommand sStopRail;

}  // namespace

// A reference to this function makes the linker take this object file out of a static library, and
// with it the command objects above, whose constructors run at start-up.
void anchorCameraRailerCommands() {}
