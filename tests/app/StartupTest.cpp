/*
 * Runs the start-up steps one by one: error level, command line, initGame and initAudio, and
 * checks what each leaves in the game state, the command queue, the log and the sound system.
 * Settings go in through the registry before the step that reads them, and recorders such as
 * RecordingMusicPlayer are put in place before the step that calls them. Steps whose effects last
 * as long as the process run in a child, which reports through its exit status and its error
 * output.
 */
#include "app/FatalErrorDisplay.h"
#include "app/GameState.h"
#include "app/GameStateSound.h"
#include "app/VmErrorReport.h"
#include "vm/VirtualMachine.h"
#include "app/Startup.h"
#include "EventRecorder.h"
#include "app/Countdown.h"
#include "app/GameWorldHost.h"
#include "event/EventDispatcher.h"
#include "GameFiles.h"
#include "RecordingMusicPlayer.h"
#include "sound/CDManager.h"
#include "sound/NullSoundInterface.h"
#include "sound/OpenAL.h"
#include "sound/QueuedSoundList.h"
#include "sound/SoundInterface.h"
#include "system/SystemObject.h"
#include "support/TestHome.h"
#include "util/linux/vesk_paths.h"
#include "support/ChildProcess.h"
#include "support/ConfigScope.h"
#include "support/LogCapture.h"
#include "util/CommandProcessor.h"
#include "util/ErrorLog.h"
#include "util/RegistryMap.h"
#include "graphics/Camera.h"
#include "util/StringUtil.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <csignal>
#include <cstdio>

namespace {

// Empties the command queue and returns its lines in the order they were queued. Tests use it to
// read what start-up queued, and the fixture uses it to keep one test's commands out of the next.
std::vector<std::string> drainCommands() {
  std::vector<std::string> lines;
  CommandProcessor* processor = CommandProcessor::getInstance();
  while (processor->hasQueuedCommands()) lines.push_back(processor->popQueuedCommand());
  return lines;
}

struct StartupFixture : testing::Test {
  void SetUp() override {
    GameState::reset();
    drainCommands();
  }
  void TearDown() override {
    GameState::reset();
    drainCommands();
  }
};

}  // namespace

TEST(ErrorLevel, Presets) {
  struct Case {
    const char* level;
    const char* line;
    const char* filter;
  };
  // Only the exact texts "0" to "3" are presets. Anything else, even "0 " with a space or "01", is
  // taken as the filter itself, character by character.
  const Case cases[] = {
      {"0", "Setting error level to no log output, careful!\n", ""},
      {"1", "Setting error level to log errors only (no warnings or informationals).\n", "e"},
      {"2", "Setting error level to log errors and warnings.\n", "ew"},
      {"3", "Setting error level to log errors, warnings and informationals.\n", "ewi"},
      {"ewiE", "Setting log-message filter to 'ewiE'", "ewiE"},
      {"0 ", "Setting log-message filter to '0 '", "0 "},
      {"01", "Setting log-message filter to '01'", "01"},
  };
  for (const Case& c : cases) {
    ErrorLevelPreset preset = errorLevelPreset(c.level);
    EXPECT_EQ(preset.line, c.line) << c.level;
    EXPECT_EQ(preset.filter, c.filter) << c.level;
  }
}

TEST(ErrorLevel, TheSettingChoosesTheFilterAndTheLineIsWrittenFirst) {
  // The filter and the two callbacks are process-wide, so a child keeps them away from the other
  // tests.
  qvtest::ChildResult result = qvtest::runInChild([] {
    qvtest::ConfigScope scope;
    util::RegistryMap::lookup("user/rodevedod/world/errorLevel").setString("2");
    setErrorLevel();
    // Level 2 stands for the filter "ew", so errors and warnings pass and informationals don't.
    // The same call also installs the assert display and the script error report.
    bool ok = ErrorLog::isEnabled('e') && ErrorLog::isEnabled('w') && !ErrorLog::isEnabled('i') &&
              ErrorLog::getSuspendFunction() == &displayAssert &&
              VirtualMachine::getErrorCallback() == &reportVMError;
    return ok ? 0 : 1;
  });
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.status, 0) << result.out << result.err;
}

TEST_F(StartupFixture, TheExecScriptRunsAfterTheConsoleScript) {
  // The queue keeps its order, so queueing the console script before parsing puts it ahead of the
  // --exec scripts.
  queueConsoleScript();
  // An --exec counts on either side of the "--", and the unknown --bogus at the end adds nothing
  // to the queue.
  qvtest::ArgumentVector args({"quintaver", "--exec", "early.cfg", "--", "--exec", "smoke.cfg", "--bogus"});
  parseCommandLine(args.argc(), args.argv());
  EXPECT_TRUE(CommandProcessor::getInstance()->isPaused()) << "processing resumes in the frame loop";
  EXPECT_EQ(drainCommands(),
            (std::vector<std::string>{"exec text/default.cfg", "exec early.cfg", "exec smoke.cfg"}));
}

TEST_F(StartupFixture, TheEndOfAScenarioReturnsToTheConsole) {
  EventDispatcher::reset();
  {
    qvtest::LogCapture quiet("");  // no key map in the tests' folder
    ASSERT_TRUE(initGame());
  }
  GameWorldHost::installForGame();
  GameState::setMode(GameState::kInGame);
  qvtest::EventRecorder seen;
  // Added after the set-up, so events that initGame or setMode send at once are not recorded.
  EventDispatcher::addHandler(&seen, EventDispatcher::kPriorityScreens);
  World::getInstance()->endScenario();
  EXPECT_EQ(GameState::getMode(), GameState::kInConsole);
  // The body is empty because processQueue does the work; the loop goes on until it reports
  // nothing more to do.
  while (EventDispatcher::processQueue()) {
  }
  // The console opens at once; the arena loaded again for the scenario
  // screen announces its preview rail through the queue.
  EXPECT_EQ(seen.typeNames(), (std::vector<std::string>{"OpenConsole", "SetCurrentPreviewRail"}));
  EventDispatcher::reset();
  Countdown::getInstance()->reset();
  World::getInstance()->unpause();
  World::Free();  // the arena the end loaded again
}

TEST_F(StartupFixture, VerifyWritesTheSystemHeadersAndTheGameGoesOn) {
  // The registry forgets its header data afterwards: in a child.
  const qvtest::ChildResult child = qvtest::runInChild([] {
    EventDispatcher::reset();
    // Has to be set before initGame, which writes the headers during its run.
    GameState::setVerify(true);
    qvtest::LogCapture quiet("");
    if (!initGame()) return 1;
    // The registrations are gone once the headers are written. The statuses 1, 2 and 3 tell a
    // failed start, leftover registrations and a missing header line apart.
    if (!SystemObject::getInstance().getRegistrations().empty()) return 2;
    const std::string header = qvtest::readFile(qvtest::prefsDir() + "/VehicleSystemObject.ice");
    // One method line, with its parameter and return types, stands for the whole header.
    return header.find("  public function getComponentPosition(comp as Component) as Position\n") !=
                   std::string::npos
               ? 0
               : 3;
  });
  EXPECT_TRUE(child.exited);
  EXPECT_EQ(child.status, 0) << child.err;
}

TEST_F(StartupFixture, TheWorldCameraStartsAtTheOriginWithTheViewAngleSetting) {
  struct Case {
    const char* viewAngle;
    float fovY;
  };
  // An empty setting counts as not set and gives the default of 55 degrees.
  for (const Case& c : {Case{"", 55.0f}, Case{"70", 70.0f}}) {
    util::RegistryMap::lookup("user/rodevedod/camera/viewangle").setString(c.viewAngle);
    // Starts each round from a fresh camera, so an angle left by the round before can't satisfy
    // the check.
    World::getInstance()->setCamera(Camera());
    {
      qvtest::LogCapture quiet("");
      ASSERT_TRUE(initGame());
    }
    const Camera& camera = World::getInstance()->getCamera();
    EXPECT_EQ(camera.getFovY(), c.fovY) << c.viewAngle;
    EXPECT_EQ(camera.getAspectRatio(), 1.33f);
    EXPECT_EQ(camera.getNearClip(), 0.1f);
    EXPECT_EQ(camera.getFarClip(), 100.0f);
    EXPECT_EQ(camera.point().x, 0.0f);
    EXPECT_EQ(camera.forward().x, 1.0f);
    EXPECT_EQ(camera.up().z, 1.0f);
  }
  // This test has no ConfigScope, so it puts the setting back itself; as the first case shows,
  // empty means the default.
  util::RegistryMap::lookup("user/rodevedod/camera/viewangle").setString("");
  EventDispatcher::reset();
}

TEST_F(StartupFixture, ViewerVerifyAndOptionsWithoutTheirValue) {
  {
    // --VIEWER in capitals is accepted and takes the next argument as the model name.
    qvtest::ArgumentVector args({"quintaver", "--", "--verify", "--VIEWER", "tank.cob"});
    parseCommandLine(args.argc(), args.argv());
    EXPECT_TRUE(GameState::isVerify());
    EXPECT_TRUE(GameState::isViewerMode());
    EXPECT_EQ(GameState::getViewerModelName(), "tank.cob");
  }
  GameState::reset();
  {
    // "--View" does not turn the viewer on, and the last --exec has no script after it, so nothing
    // is queued.
    qvtest::ArgumentVector args({"quintaver", "--", "--View", "x", "--exec"});
    parseCommandLine(args.argc(), args.argv());
    EXPECT_FALSE(GameState::isViewerMode()) << "--view is matched exactly";
    EXPECT_TRUE(drainCommands().empty());
  }
  {
    // --view is spelled correctly here, but without a model name after it the viewer stays off.
    qvtest::ArgumentVector args({"quintaver", "--", "--view"});
    parseCommandLine(args.argc(), args.argv());
    EXPECT_FALSE(GameState::isViewerMode());
  }
}

TEST(StartupDeathTest, TheAssertOptionEndsInTheFatalErrorDisplay) {
  // In this style the child starts the test program afresh instead of going on from a fork, which
  // matters once other threads may be running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // setErrorLevel comes first because it installs displayAssert, where the option's assert is
  // meant to end. The macro checks both the signal and the text on the error output.
  EXPECT_EXIT(
      {
        setErrorLevel();
        qvtest::ArgumentVector args({"quintaver", "--", "--assert"});
        parseCommandLine(args.argc(), args.argv());
      },
      testing::KilledBySignal(SIGABRT), "Assert Failed: File: init\r\nLine: 244\r\n0\n");
}

TEST(StartupAudio, ChannelsAndRateFallBackForZeroOrBelow) {
  struct Case {
    const char* channels;
    const char* rate;
    int expectedChannels;
    int expectedRate;
  };
  // Each setting falls back by itself: "0" channels give 16 while the rate of 44100 is kept.
  // Fractions are cut off, so "8.9" becomes 8 and "11025.5" becomes 11025. A null leaves the
  // setting unwritten.
  const Case cases[] = {
      {nullptr, nullptr, 16, 22050}, {"0", "44100", 16, 44100}, {"-4", "0", 16, 22050}, {"8.9", "11025.5", 8, 11025},
  };
  for (const Case& c : cases) {
    qvtest::ConfigScope scope;
    if (c.channels) util::RegistryMap::lookup("user/rodevedod/world/numChannels").setString(c.channels);
    if (c.rate) util::RegistryMap::lookup("user/rodevedod/world/sampleRate").setString(c.rate);
    EXPECT_EQ(audioChannelCount(), c.expectedChannels);
    EXPECT_EQ(audioSampleRate(), c.expectedRate);
  }
}

// The sound event map start-up reads, and its one sound: a file of four
// silent samples.
void fileStartupSounds() {
  qvtest::fileGameFile("sounds/sounds.map", "' start-up's map\nOpenConsole = play startup-beep.wav, 50\n");
  std::string beep("RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0data\x08\0\0\0", 44);
  beep += std::string(8, '\0');
  // An ASSERT returns only from the function it stands in, so a failure here marks the test as
  // failed but the calling test goes on.
  ASSERT_TRUE(qvtest::writeFile(std::string(vesk_getprefsdir()) + "/startup-beep.wav", beep));
}

TEST(StartupAudio, NoCdromSilencesTheMusicWithoutAMessage) {
  // The sound library's silent driver, whatever the caller's environment.
  setenv("ALSOFT_DRIVERS", "null", 1);
  qvtest::ConfigScope scope;
  util::RegistryMap::lookup("user/rodevedod/world/nocdrom").setString("1");
  fileStartupSounds();
  // Takes the place of the process's player, so any step initAudio asked of it would show up in
  // calls.
  RecordingMusicPlayer music;
  qvtest::LogCapture log("e");
  GameStateSound::install();
  initAudio();
  EXPECT_EQ(GameState::getCDAudioVolume(), 0.0f);
  EXPECT_TRUE(music.calls.empty()) << "no music player step without music";
  EXPECT_TRUE(GameState::isSoundEnabled());
  EXPECT_EQ(log.text(), "");
  // The queued world sounds now know that sound is on.
  EXPECT_TRUE(QueuedSoundList::getInstance()->playQueuedSound("startup-beep.wav"));
  // The reset switches sound off in the game state, and the same sound that just played is now
  // refused. So the answer depends on that switch and not on the file.
  GameState::reset();
  EXPECT_FALSE(QueuedSoundList::getInstance()->playQueuedSound("startup-beep.wav"));
  SoundInterface::getInstance()->shutdown();
}

TEST(StartupAudio, MusicStartsWithTheOpeningTrack) {
  struct Case {
    bool available;
    const char* openingTrack;
    const char* played;
    const char* logged;
  };
  // The track number is cut to a whole number, so "4.7" plays track 4. A missing CD adds one line
  // to the log, but the player is still asked for the track.
  const Case cases[] = {
      {true, nullptr, "play 2 loop", ""},
      {true, "4.7", "play 4 loop", ""},
      {false, nullptr, "play 2 loop", "CD not found in the audio drive; no music will be played.\n"},
  };
  for (const Case& c : cases) {
    // A fresh process: the music manager is made once per process.
    const qvtest::ChildResult child = qvtest::runInChild([&] {
      setenv("ALSOFT_DRIVERS", "null", 1);
      qvtest::ConfigScope scope;
      if (c.openingTrack) util::RegistryMap::lookup("user/audio/openingTrack").setString(c.openingTrack);
      fileStartupSounds();
      RecordingMusicPlayer music;
      // Set before initAudio, which asks for it while starting the music.
      music.available = c.available;
      qvtest::LogCapture log("e");
      GameStateSound::install();
      initAudio();
      // The list has to match exactly: drive 0 is opened once, then one track starts, and nothing
      // else is asked of the player.
      const bool ok = music.calls == std::vector<std::string>{"init 0", c.played} && log.text() == c.logged &&
                      CDManager::getInstance()->isEnabled();
      // The child's error output comes back as child.err, so a failing case shows its calls and
      // its log in the parent's message.
      if (!ok) std::fprintf(stderr, "calls: %s; log: %s\n", joinStrings(music.calls, ',').c_str(), log.text().c_str());
      SoundInterface::getInstance()->shutdown();
      return ok ? 0 : 1;
    });
    EXPECT_TRUE(child.exited && child.status == 0) << child.err;
  }
}

// Without an audio device the game says so in one line, keeps the sound
// libraries' own complaints out of the terminal unless the player asks for
// them (ALSOFT_LOGLEVEL), and runs on the silent back end. With noSound set
// the player chose silence: no line about it.
TEST(StartupAudio, WithoutAnAudioDeviceOneLineSaysSoundIsOffAndTheSilentBackEndPlays) {
  // The sound library reads its drivers and its log level once a process.
  if (void* loaded = dlopen(OpenAL::kLibraryName, RTLD_LAZY | RTLD_NOLOAD)) {
    // A successful dlopen takes a reference even with RTLD_NOLOAD, and this gives it back before
    // the test is skipped.
    dlclose(loaded);
    GTEST_SKIP() << "the sound library was started earlier in this process";
  }
  const std::string dir = qvtest::makeTempDir("qvnoaudio");
  // ALSA with no device at all, and OSS at a device file that is not there.
  ASSERT_TRUE(qvtest::writeFile(dir + "/asound.conf", ""));
  ASSERT_TRUE(qvtest::writeFile(dir + "/alsoft.conf", "[oss]\ndevice = " + dir + "/no-dsp\n"));
  struct Case {
    const char* logLevel;
    bool noSound;
    bool soundOffLine;
    bool libraryLines;
  };
  // The three cases are a plain start, a player who asks for the library's messages, and a player
  // who turned sound off. Only the last expects no line about missing sound, and only the second
  // expects lines from the libraries.
  const Case cases[] = {
      {nullptr, false, true, false},
      {"1", false, true, true},
      {nullptr, true, false, false},
  };
  const std::string soundOff = "Sound is off: no audio device could be opened (OpenAL tried the drivers alsa,oss).\n";
  for (const Case& c : cases) {
    const qvtest::ChildResult child = qvtest::runInChild([&] {
      // Limits the library to the two drivers that the files above leave without a device. The
      // environment has to be ready before initAudio loads the library, which reads it once.
      setenv("ALSOFT_DRIVERS", "alsa,oss", 1);
      setenv("ALSA_CONFIG_PATH", (dir + "/asound.conf").c_str(), 1);
      setenv("ALSOFT_CONF", (dir + "/alsoft.conf").c_str(), 1);
      if (c.logLevel != nullptr) {
        setenv("ALSOFT_LOGLEVEL", c.logLevel, 1);
      } else {
        unsetenv("ALSOFT_LOGLEVEL");
      }
      qvtest::ConfigScope scope;
      // Leaves music out, so a message about a missing CD can't get into the output.
      util::RegistryMap::lookup("user/rodevedod/world/nocdrom").setString("1");
      if (c.noSound) util::RegistryMap::lookup("user/audio/noSound").setString("1");
      ErrorLog::setFilter("e");
      SoundInterface::replaceInstance(nullptr);  // made anew, as at start-up
      initAudio();
      // The type of the interface in use shows that start-up fell back to the silent back end,
      // whatever was printed.
      const bool silent = dynamic_cast<NullSoundInterface*>(SoundInterface::getInstance()) != nullptr;
      return silent ? 0 : 1;
    });
    // Both streams count, since the player would see either of them in the terminal.
    const std::string output = child.out + child.err;
    const std::string label = std::string("log level ") + (c.logLevel ? c.logLevel : "unset") +
                              (c.noSound ? ", noSound" : "") + ":\n" + output;
    EXPECT_TRUE(child.exited && child.status == 0) << "the silent back end is not in use; " << label;
    const size_t line = output.find(soundOff);
    EXPECT_EQ(line != std::string::npos, c.soundOffLine) << label;
    if (line != std::string::npos) {
      // The search goes on behind the first match, so a second copy of the line fails the case.
      EXPECT_EQ(output.find("Sound is off", line + 1), std::string::npos) << label;
    }
    // The player should get the plain sentence alone, without a log line that names the function.
    EXPECT_EQ(output.find("initAudio()"), std::string::npos) << label;
    // The OpenAL and ALSA messages must both appear when ALSOFT_LOGLEVEL is set, and both stay
    // away otherwise.
    EXPECT_EQ(output.find("AL lib: (EE)") != std::string::npos, c.libraryLines) << label;
    EXPECT_EQ(output.find("ALSA lib") != std::string::npos, c.libraryLines) << label;
  }
}
