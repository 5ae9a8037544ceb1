/*
 * Builds SoundFX handlers from small text maps and checks which actions they hold and which calls
 * they make when events arrive. A map is written to a temporary file and filed in the process-wide
 * asset tree, from which SoundFX reads it by name. A RecordingSound stands in as the back end and
 * must exist before the SoundFX, since loading happens in the constructor. Log capture around the
 * constructor shows how faulty lines are reported.
 */
#include "SoundTestSupport.h"

#include "assets/AssetTree.h"
#include "assets/FilesystemFile.h"
#include "event/Event.h"
#include "event/EventTypes.h"
#include "sound/SoundFX.h"
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Files a map under a name of its own in the process's asset tree.
std::string fileMap(const std::string& name, const std::string& contents) {
  // The asset tree outlives a single test, so each caller passes a name not used elsewhere. The
  // expectations here do not stop the test; if one fails, the name is still returned.
  const std::string path = qvtest::makeTempDir("qvmap") + "/map.txt";
  EXPECT_TRUE(qvtest::writeFile(path, contents));
  EXPECT_TRUE(AssetTree::getInstance()->insert(name, new FilesystemFile(path)));
  return name;
}

// One event can have several actions. Entries with equal keys keep their insertion order, so index
// 0 is the action of the earliest map line for that event.
std::vector<SoundFX::SoundAction> actionsOf(const SoundFX& fx, int type) {
  std::vector<SoundFX::SoundAction> found;
  auto range = fx.getEventMap().equal_range(type);
  for (auto it = range.first; it != range.second; ++it) found.push_back(it->second);
  return found;
}

// Works out the ID that RecordingSound gave a file by replaying its numbering: each earlier load
// of another file counts one, except the "missing" ones, which use up no ID. With half.wav and
// loud.wav loaded before digitless.wav, the result is 2 + 1 = 3. Answers 0 if the file was never
// loaded.
int idOf(const soundtest::RecordingSound& sound, const std::string& file) {
  int id = 0;
  for (const std::string& call : sound.calls) {
    if (call.rfind("load ", 0) == 0 && call != "load " + file && call.find("missing") == std::string::npos) ++id;
    if (call == "load " + file) return id + 1;
  }
  return 0;
}

int count(const std::vector<std::string>& calls, const std::string& call) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace

TEST(SoundFX, ReadsEveryKindOfMapLine) {
  // The name has 15 characters and the blanks add 115, so the first 127 characters hold no
  // command. What follows them would be a valid line on its own, which shows whether the rest of
  // an overlong line is dropped or read as a new one.
  const std::string tooLong = "VehicleCompiled" + std::string(115, ' ') + "VehicleCompiled = play tail.wav\n";
  const std::string map = fileMap("sounds/every-line.map",
                                  "   ' a comment after leading blanks\n"
                                  "\n"
                                  "OpenConsole\n"
                                  "OpenConsole = play half.wav, 50\n"
                                  "CloseConsole = play loud.wav, 150\n"
                                  "MouseDownRightNotify = play digitless.wav, x\n"
                                  "MajorButtonClickedUI = play five.wav 30 extra\n"
                                  "MajorButtonClickedUI = none\n"
                                  "HoloScrollCompletedUI = stop HoloScrollStartUI\n"
                                  "HoloScrollStartUI = loop hum.wav, 40\n"
                                  "ScenarioWon = stop HoloScrollStartUI\n"
                                  "WiringCompletedNewWireUI = play1 once1.wav\n"
                                  "WiringCompletedNewWireUI = play1 once2.wav\n"
                                  "ScenarioLost = stop WiringCompletedNewWireUI\n"
                                  "VehicleCompiled = Play capital.wav\n"
                                  "NoSuchEvent = play a.wav\n"
                                  "OpenConsole = play missing.wav\n"
                                  "OpenConsole = play\n"
                                  "ScenarioLost = stop\n" +
                                      tooLong);
  soundtest::RecordingSound sound;
  qvtest::LogCapture log("e");
  SoundFX fx(map);
  // Messages come in map order, one for each refused line, and reading goes on after each.
  // Comments and blank lines give none. The short bogus line is quoted with its newline, while the
  // long one is cut after 127 characters and so has none.
  EXPECT_EQ(log.text(),
            "SoundFX::reloadEventMap has bogus line:\n   'OpenConsole\n'\n"
            "SoundFX::reloadEventMap didn't find Event 'HoloScrollStartUI' to stop\n"
            "SoundFX::reloadEventMap bad command 'Play'\n"
            "SoundFX::reloadEventMap doesn't know about event 'NoSuchEvent'\n"
            "SoundFX::reloadEventMap couldn't find sound 'missing.wav'\n"
            "SoundFX::reloadEventMap play and loop require a filename\n"
            "SoundFX::reloadEventMap stop command requires an event name.\n"
            "SoundFX::reloadEventMap has bogus line:\n   '" +
                tooLong.substr(0, 127) + "'\n");
  // The tail of the overlong line must not have been taken for a line of its own.
  EXPECT_EQ(count(sound.calls, "load tail.wav"), 0);

  // Volumes are percentages: 50 becomes 0.5, 150 is capped at 1 and a word without digits becomes
  // 0. The 30 after five.wav has no comma before it, so it is ignored and the volume stays 1. The
  // play1 command loads an ordinary PLAY_2D sound.
  const struct {
    const char* file;
    float volume;
    uint32_t type;
  } loaded[] = {{"half.wav", 0.5f, PLAY_2D},      {"loud.wav", 1.0f, PLAY_2D},   {"digitless.wav", 0.0f, PLAY_2D},
                {"five.wav", 1.0f, PLAY_2D},      {"hum.wav", 0.4f, LOOP_2D},    {"once1.wav", 1.0f, PLAY_2D}};
  for (const auto& l : loaded) {
    const int id = idOf(sound, l.file);
    ASSERT_NE(id, 0) << l.file;
    EXPECT_FLOAT_EQ(sound.mProps[id].getVolume(), l.volume) << l.file;
    EXPECT_EQ(sound.mProps[id].getType(), l.type) << l.file;
  }
  const int hum = idOf(sound, "hum.wav");
  // A stop line resolves its event while the map is being read. This one stands above the loop
  // line it refers to, so it adds no action, whereas the ScenarioWon line below the loop does.
  EXPECT_TRUE(actionsOf(fx, EvHoloScrollCompletedUI).empty());
  ASSERT_EQ(actionsOf(fx, EvScenarioWon).size(), 1u);
  EXPECT_EQ(actionsOf(fx, EvScenarioWon)[0].command, SoundFX::STOP);
  EXPECT_EQ(actionsOf(fx, EvScenarioWon)[0].soundID, hum);
  // Neither stop line for this event leaves an action. The one that names a play1 event is dropped
  // without a message.
  EXPECT_TRUE(actionsOf(fx, EvScenarioLost).empty());
  ASSERT_EQ(actionsOf(fx, EvMajorButtonClickedUI).size(), 2u);
  // A none line is kept as an entry instead of removing the play line before it.
  EXPECT_EQ(actionsOf(fx, EvMajorButtonClickedUI)[1].command, SoundFX::NONE);
  ASSERT_EQ(actionsOf(fx, EvWiringCompletedNewWireUI).size(), 2u);
  EXPECT_EQ(actionsOf(fx, EvWiringCompletedNewWireUI)[0].command, SoundFX::PLAY_ONCE);
}

TEST(SoundFX, EventsPlayAndStopTheirSoundsAndGoOn) {
  const std::string map = fileMap("sounds/events.map",
                                  "HoloScrollStartUI = loop hum.wav\n"
                                  "HoloScrollCompletedUI = stop HoloScrollStartUI\n"
                                  "WiringCompletedNewWireUI = play1 once1.wav\n"
                                  "WiringCompletedNewWireUI = play1 once2.wav\n"
                                  "MouseDownLeftNotify = play click.wav\n");
  soundtest::RecordingSound sound;
  SoundFX fx(map);
  EXPECT_EQ(fx.getPriority(), 0);
  // Drops the load calls made by the constructor, so the final comparison sees only what the
  // events cause. The IDs follow map order: hum 1, once1 2, once2 3, click 4.
  sound.calls.clear();
  const int types[] = {EvHoloScrollStartUI, EvHoloScrollCompletedUI, EvWiringCompletedNewWireUI,
                       EvWiringCompletedNewWireUI, EvMouseDownLeftNotify, EvWiringCompletedNewWireUI, EvScenarioWon};
  for (int type : types) {
    Event event(type);
    // A result of false leaves the event free to reach other handlers, even when a sound was
    // played for it.
    EXPECT_FALSE(fx.handleEvent(event));
  }
  // The first wiring event plays sound 2 and the one right after it plays nothing. Once a click
  // has come between, sound 2 plays again. The second play1 line, sound 3, is not played at all,
  // and ScenarioWon has no entry in this map.
  EXPECT_EQ(sound.calls, (std::vector<std::string>{"play 1", "stop 1", "play 2", "play 4", "play 2"}));
}

TEST(SoundFX, MissingMapLeavesAHandlerThatTakesNothing) {
  soundtest::RecordingSound sound;
  qvtest::AssertRecorder asserts;
  qvtest::LogCapture log("e");
  SoundFX fx("sounds/no-such.map");
  EXPECT_EQ(log.lines().front(), "SoundFX::reloadEventMap failure: sounds/no-such.map Not a valid file name.");
  // The failure is reported through the log alone, so a game without its sound map keeps running.
  EXPECT_EQ(asserts.count(), 0u) << "a missing file is no reason to stop the game";
  EXPECT_TRUE(fx.getEventMap().empty());
  EXPECT_EQ(fx.getPriority(), 0);
  Event click(EvMouseDownLeftNotify);
  EXPECT_FALSE(fx.handleEvent(click));
  EXPECT_TRUE(sound.calls.empty());
}

// Every event that passes is named as a warning, map or no map, and only
// while warnings are on.
TEST(SoundFX, EveryEventIsNamedAsAWarning) {
  soundtest::RecordingSound sound;
  const struct {
    const char* letters;
    std::vector<std::string> lines;
  } cases[] = {{"w", {"Warn: Event:MouseDownLeftNotify"}}, {"e", {}}};
  for (const auto& c : cases) {
    qvtest::LogCapture log(c.letters);
    SoundFX fx("sounds/no-such.map");
    // Building the handler on a missing map logs an error of its own. Clearing it leaves only what
    // handleEvent writes.
    log.clear();
    Event click(EvMouseDownLeftNotify);
    fx.handleEvent(click);
    EXPECT_EQ(log.lines(), c.lines) << c.letters;
  }
}
