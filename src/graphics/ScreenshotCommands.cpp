// Compiled alone: it registers at start-up through a file-scope object, which a batch would link into every program that uses any file of it.
// The screenshot console commands and the series they run.
#include "graphics/GraphicsTick.h"
#include "graphics/Screenshot.h"
#include "util/ConsoleCommand.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

const char kScreenshotUsage[] =
    "Screenshot: Take a screenshot of the current frame, saved to screenshotXX.tga in the quintaver directory.\n";
const char kSetupUsage[] =
    "setupscreenshots N filenamebase: when togglescreenshots is on, every N frames, take a screenshot and save it in "
    "the file filenamebaseXX.tga in the quintaver install directory.\n";
const char kToggleUsage[] =
    "togglescreenshots: when on, take a new screenshot every N frames (see setupscreenshots command).\n";

// The series: a screenshot every mFrequency frames while it is registered
// with the graphics tick.
class EveryFrame : public HandlerRegistry::Handler {
public:
  void run() override {
    ++mCount;
    if (mCount >= mFrequency) {
      mCount = 0;
      takeScreenshot(mBaseName);
    }
  }

  int mCount = 0;
  int mFrequency = 0;
  std::string mBaseName;
};

EveryFrame sSeries;
bool screenshotsOn = false;

std::string seriesText(int frequency, const std::string& base) {
  return std::to_string(frequency) + " frames, into files named \"" + base + "\"\n";
}

// A frequency: a decimal number of frames, nothing after it, not negative
// and within an int.
bool parseFrequency(const std::string& text, int& frequency) {
  const char* start = text.c_str();
  while (*start == ' ' || *start == '\t') ++start;
  if (*start == '-') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long value = std::strtoul(start, &end, 10);
  if (*end != '\0' || errno == ERANGE || value > static_cast<unsigned long>(INT_MAX)) return false;
  frequency = static_cast<int>(value);
  return true;
}

// The base becomes a file name in the preferences directory: no folders.
bool isPlainBase(const std::string& base) {
  return base.find('/') == std::string::npos && base.find('\\') == std::string::npos &&
         base.find("..") == std::string::npos;
}

class ScreenshotCommand : public ConsoleCommand {
public:
  ScreenshotCommand() : ConsoleCommand("screenshot") {}
  std::string executeArgs(const Words& words) override {
    if (words.size() > 1) return getUsage();
    // A picture that could not be saved says so, with the reason, on the
    // line that would have said it was taken.
    const std::string failure = takeScreenshot();
    return failure.empty() ? "Taking screenshot." : failure;
  }
  std::string getUsage() override { return kScreenshotUsage; }
  bool showInHelp() override { return true; }
};

class SetupScreenshotsCommand : public ConsoleCommand {
public:
  SetupScreenshotsCommand() : ConsoleCommand("setupscreenshots") {}
  std::string executeArgs(const Words& words) override {
    if (words.size() != 3) return getUsage();
    int frequency = 0;
    if (!parseFrequency(words[1], frequency)) return "Invalid frequency '" + words[1] + "'\n" + getUsage();
    if (!isPlainBase(words[2])) return "Invalid file name base '" + words[2] + "'\n" + getUsage();
    sSeries.mFrequency = frequency;
    sSeries.mBaseName = words[2];
    return "screenshots will be taken every " + seriesText(frequency, words[2]);
  }
  std::string getUsage() override { return kSetupUsage; }
  bool showInHelp() override { return true; }
};

class ToggleScreenshotsCommand : public ConsoleCommand {
public:
  ToggleScreenshotsCommand() : ConsoleCommand("togglescreenshots") {}
  std::string executeArgs(const Words&) override {
    if (screenshotsOn) {
      GraphicsTick::getInstance()->removeHandler(&sSeries);
      screenshotsOn = false;
      return "screenshots turned off\n";
    }
    if (sSeries.mBaseName.empty()) return "use setupscreenshots command before using togglescreenshots\n";
    sSeries.mCount = 0;
    GraphicsTick::getInstance()->addHandler(&sSeries);
    screenshotsOn = true;
    return "screenshots turned on every " + seriesText(sSeries.mFrequency, sSeries.mBaseName);
  }
  std::string getUsage() override { return kToggleUsage; }
  bool showInHelp() override { return true; }
};

ScreenshotCommand sScreenshotCommand;
SetupScreenshotsCommand sSetupScreenshotsCommand;
ToggleScreenshotsCommand sToggleScreenshotsCommand;

}  // namespace

void anchorScreenshotCommands() {}
