/*
 * Tests the camera rail: keyframes recorded as text lines, loaded into a position and an
 * orientation curve, and played back onto the camera. The tests drive it through console commands
 * or the railer itself, move a test clock by milliseconds, and then look at the camera, the files
 * or the log. Playback time counts from the load, and keyframe times from the first line of the
 * file. The railer is one shared instance, which the fixture replaces before and after a test so
 * that no curve or recording carries over.
 */
#include "TestClock.h"
#include "TestWorld.h"
#include "assets/AssetTree.h"
#include "assets/FilesystemFile.h"
#include "graphics/Camera.h"
#include "graphics/CameraRailer.h"
#include "support/ChildProcess.h"
#include "support/FileFaults.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "util/ConsoleCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The command's name is passed twice: to look it up, and as the first word of its argument list.
// The list must therefore not be empty.
std::string run(const std::vector<std::string>& words) { return ConsoleCommand::execute(words[0], words); }

// Builds a keyframe exactly as the railer writes it, six decimals and a closing newline, so
// results can be joined into a rail file or compared with a recorded one.
std::string line(float time, const math::XyzSet& pos, const math::XyzSet& ori, const math::XyzSet& up) {
  char text[256];
  std::snprintf(text, sizeof text, "[time %f] [pos %f %f %f] [ori %f %f %f] [up %f %f %f]\n", time, pos.x, pos.y,
                pos.z, ori.x, ori.y, ori.z, up.x, up.y, up.z);
  return text;
}

// Looks along x with z up, so that keyframes differ in time and x alone.
std::string keyframe(float time, float x) {
  return line(time, math::Point(x, 0, 0), math::Vector(1, 0, 0), math::Vector(0, 0, 1));
}

void expectNear(const math::XyzSet& a, const math::XyzSet& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

struct Rails : testing::Test {
  void SetUp() override {
    anchorCameraRailerCommands();
    CameraRailer::setInstance(CameraRailer());
  }
  void TearDown() override { CameraRailer::setInstance(CameraRailer()); }
  // Fetches the instance anew at each call; a reference kept across setInstance() could refer to
  // the replaced railer.
  static CameraRailer& railer() { return *CameraRailer::getInstance(); }
  static void writeRail(const std::string& name, const std::string& text) {
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_TRUE(qvtest::writeFile(qvtest::prefsDir() + "/" + name, text));
  }
  // Plays the frame at the clock's time; the camera is marked first, so a
  // frame that leaves it alone shows.
  math::Point playedPoint() {
    world.camera.setPosition(math::Position(math::Point(-99, -99, -99), math::Vector(0, 1, 0), math::Vector(0, 0, 1)));
    railer().update();
    return world.camera.point();
  }
  TestClock clock;
  TestWorld world;
};

// Must equal the position playedPoint() marks the camera with, or the checks for an untouched
// camera mean nothing.
const math::Point kUntouched(-99, -99, -99);

}  // namespace

TEST_F(Rails, AKeyframeIsWrittenInTheRailFormatAndReadBack) {
  // The rail's name is the scenario's with spaces turned into underscores and ".rail" added.
  railer().setRailFile("Scenarios/Rail one.vmf");
  EXPECT_EQ(railer().getRailFileName(), "Scenarios/Rail_one.vmf.rail");
  // 2500 ms on the clock becomes the 2.500000 in the written line.
  clock.frames(2500);
  math::Position at(math::Point(10, -4.25f, 3), math::Vector(1, 0, -0.2f), math::Vector(0, 0, 1));
  at.up() = math::Vector(0, 0, 1);  // as the camera holds it, not made perpendicular
  world.camera.setPosition(at);
  EXPECT_EQ(run({"writecameratorail"}), "Wrote camera position to rail file.");
  const std::string path = qvtest::prefsDir() + "/Scenarios/Rail_one.vmf.rail";
  EXPECT_EQ(qvtest::readFile(path),
            "[time 2.500000] [pos 10.000000 -4.250000 3.000000] [ori 1.000000 0.000000 -0.200000] [up 0.000000 "
            "0.000000 1.000000]\n");

  // The name is given with its space and still finds the file with the underscore; the reply
  // repeats it as typed.
  EXPECT_EQ(run({"loadrail", "Scenarios/Rail one.vmf.rail"}),
            "Attempted to load rail file \"Scenarios/Rail one.vmf.rail\", succeeded.");
  EXPECT_EQ(railer().getPositionCurve().getNumPoints(), 1);
  EXPECT_EQ(railer().getPositionCurve().getTime(0), 0.0f) << "times count from the first line";
  // One keyframe and no loop is no flight: the camera stays.
  expectNear(playedPoint(), kUntouched);
  // Looping, the one keyframe is the whole rail.
  railer().setLooping(true);
  // Loads again with looping already set, the case in which a single keyframe must not be dropped
  // as the end of a loop.
  railer().clearRail();
  ASSERT_TRUE(railer().loadRail("Scenarios/Rail_one.vmf.rail"));
  EXPECT_EQ(railer().getPositionCurve().getNumPoints(), 1);
}

TEST_F(Rails, APlayedKeyframeGivesTheCameraItsPlaceAndDirection) {
  const math::Vector ori(1, 0, -0.2f);
  // The up vector is deliberately not perpendicular to the view. The camera has to get a corrected
  // one: for a view of (1, 0, -0.2) that is about (0.196, 0, 0.981), which meets the bound of 0.9
  // below.
  writeRail("turned.rail", line(4, math::Point(10, -4.25f, 3), ori, math::Vector(0, 0, 1)) +
                               line(6, math::Point(12, -4.25f, 3), ori, math::Vector(0, 0, 1)));
  ASSERT_EQ(run({"loadrail", "turned.rail"}), "Attempted to load rail file \"turned.rail\", succeeded.");
  expectNear(playedPoint(), math::Point(10, -4.25f, 3));
  math::Vector forward = ori;
  forward.normalize();
  expectNear(world.camera.forward(), forward);
  EXPECT_NEAR(math::dot(world.camera.up(), forward), 0.0f, 1e-5);
  EXPECT_GT(world.camera.up().z, 0.9f);
}

TEST_F(Rails, ARailPlaysFromItsLoadThenStopsOrLoops) {
  // Counted from the first line, the times 5, 6 and 8 become 0, 1 and 3, so the flight lasts 3 s.
  writeRail("flight.rail", keyframe(5, 0) + keyframe(6, 10) + keyframe(8, 30));
  clock.frames(700);  // the load, not the clock's start, is time 0
  ASSERT_EQ(run({"loadrail", "flight.rail"}), "Attempted to load rail file \"flight.rail\", succeeded.");
  expectNear(playedPoint(), math::Point(0, 0, 0));
  clock.frames(1000);
  expectNear(playedPoint(), math::Point(10, 0, 0));
  // Now 2.975 s into the flight, just short of its end; the 25 ms that follow reach exactly 3 s,
  // which no longer plays.
  clock.frames(1975);
  EXPECT_NEAR(playedPoint().x, 30.0f, 0.5f);
  clock.frames(25);
  expectNear(playedPoint(), kUntouched);  // the last time is past the rail
  clock.frames(5000);
  expectNear(playedPoint(), kUntouched);

  // Turning looping on does not restart the flight. The clock stands 8 s after the load, and 8
  // less two loops of 3 s is 2 s into the third.
  EXPECT_EQ(run({"setraillooping", "1"}), "Set camera-rail looping to 1.");
  // Every 3 s the flight returns to its start; the third keyframe's place
  // is the first one's now.
  EXPECT_NEAR(railer().getPlaybackTime(), 8.0f, 1e-4);
  EXPECT_LT(playedPoint().x, 10.0f) << "2 s into a loop: on the way from 10 back to 0";
  clock.frames(1000);
  expectNear(playedPoint(), math::Point(0, 0, 0), 2e-3f);
  clock.frames(1000);
  expectNear(playedPoint(), math::Point(10, 0, 0), 2e-3f);
  // 12 s after the load is four whole loops, so the camera is at the start again.
  clock.frames(2000);
  expectNear(playedPoint(), math::Point(0, 0, 0), 2e-3f);
  EXPECT_EQ(run({"stoprail"}), "Stopped the rail.");
  expectNear(playedPoint(), kUntouched);
}

TEST_F(Rails, TimesThatGoBackDropTheRail) {
  // A good rail is loaded first, to show that a failed load does not leave it playing.
  writeRail("good.rail", keyframe(0, 0) + keyframe(4, 4));
  ASSERT_TRUE(railer().loadRail("good.rail"));
  writeRail("back.rail", keyframe(0, 0) + keyframe(2, 2) + keyframe(1, 1));
  qvtest::LogCapture log("e");
  EXPECT_EQ(run({"loadrail", "back.rail"}), "Attempted to load rail file \"back.rail\", failed.");
  EXPECT_EQ(log.text(),
            "CameraRailer::loadRail(): Rail file \"back.rail\" has discontinuous times (time goes backwards during the "
            "rail).\n");
  EXPECT_EQ(railer().getPositionCurve().getNumPoints(), 0) << "the rail playing before is gone too";
  EXPECT_EQ(railer().getOrientationCurve().getNumPoints(), 0);
  expectNear(playedPoint(), kUntouched);
}

TEST_F(Rails, BadLinesAreReportedAndSkipped) {
  // One good keyframe, then an empty line, a position with two numbers instead of three, and a
  // view direction of zero length. Bad lines do not make the load fail; the good one remains.
  writeRail("lines.rail", keyframe(1, 2) + "\n[time 1] [pos 1 2] [ori 1 0 0] [up 0 0 1]\n" +
                              line(3, math::Point(0, 0, 0), math::Vector(0, 0, 0), math::Vector(0, 0, 1)));
  qvtest::LogCapture log("e");
  EXPECT_TRUE(railer().loadRail("lines.rail"));
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "ERROR reading rail file, got invalid line: \"\"",
                "ERROR reading rail file, got invalid line: \"[time 1] [pos 1 2] [ori 1 0 0] [up 0 0 1]\"",
                "ERROR reading rail file, got invalid line: \"[time 3.000000] [pos 0.000000 0.000000 0.000000] [ori "
                "0.000000 0.000000 0.000000] [up 0.000000 0.000000 1.000000]\""}))
      << "a view direction of no length is no direction";
  EXPECT_EQ(railer().getPositionCurve().getNumPoints(), 1);
}

TEST_F(Rails, OrientationsThatFlipSignStayOnOneSide) {
  // Turned by 179 and 181 degrees: the quaternions of such turns come out
  // of the conversion on either side.
  std::string text;
  for (int i = 0; i < 4; ++i) {
    // A turn about z by 179 degrees has the half angle 89.5. If 181 is taken as -179, its half
    // angle is -89.5, and the quaternion comes out with nearly the opposite sign although the
    // directions are 2 degrees apart.
    const float yaw = (i % 2 == 0 ? 179.0f : 181.0f) * 3.14159265f / 180.0f;
    text += line(static_cast<float>(i), math::Point(0, 0, 0), math::Vector(std::cos(yaw), std::sin(yaw), 0),
                 math::Vector(0, 0, 1));
  }
  writeRail("flip.rail", text);
  ASSERT_EQ(run({"loadrail", "flip.rail"}), "Attempted to load rail file \"flip.rail\", succeeded.");
  const CatmullRom& q = railer().getOrientationCurve();
  for (int i = 1; i < q.getNumPoints(); ++i) {
    float dot = 0;
    for (int c = 0; c < 4; ++c) dot += q.getPoint(i)[c] * q.getPoint(i - 1)[c];
    // A quaternion and its negative are the same rotation, but blending between them passes near
    // zero and swings the view round. Neighbours on one side have a dot product near 1, on
    // opposite sides near -1.
    EXPECT_GT(dot, 0.9f) << i;
  }
  // Twelve steps of 250 ms sample 0 to 2.75 s, which stays inside the rail, as it ends at 3 s.
  for (int step = 0; step < 12; ++step) {
    railer().update();
    EXPECT_LT(world.camera.forward().x, -0.99f) << "no sudden turn at " << step * 0.25f << " s";
    clock.frames(250);
  }
}

TEST_F(Rails, RecordingWritesFlushedLinesAndRestartingEmptiesTheFile) {
  EXPECT_EQ(run({"writecameratorail"}), "Couldn't write the camera position to the rail file.")
      << "no scenario has named the rail yet";
  EXPECT_EQ(run({"restartrail"}), "Restarted the rail file.") << "nothing written yet: nothing changes";
  railer().setRailFile("/Race");
  const std::string path = qvtest::prefsDir() + "/Race.rail";
  EXPECT_EQ(railer().getRailPath(), path) << "a leading slash stays below the preferences directory";
  // The first keyframe of a recording replaces what the file held: this text is gone from the
  // comparison below.
  ASSERT_TRUE(qvtest::writeFile(path, "an old recording\n"));
  EXPECT_EQ(run({"writecameratorail"}), "Wrote camera position to rail file.");
  clock.frames(1000);
  EXPECT_EQ(run({"writecameratorail"}), "Wrote camera position to rail file.");
  // Nothing moves the camera in this test, so one reading serves for all the expected lines.
  const math::Point eye = world.camera.point();
  const math::Vector ori = world.camera.forward();
  const math::Vector up = world.camera.up();
  EXPECT_EQ(qvtest::readFile(path), line(0, eye, ori, up) + line(1, eye, ori, up)) << "flushed as written";
  EXPECT_EQ(run({"restartrail"}), "Restarted the rail file.");
  EXPECT_EQ(qvtest::readFile(path), "");
  EXPECT_EQ(run({"writecameratorail"}), "Wrote camera position to rail file.");
  // Restarting empties the file but not the clock, so the new first line still carries time 1.
  EXPECT_EQ(qvtest::readFile(path), line(1, eye, ori, up));
  // Loading the rail being recorded reads it from the preferences
  // directory, and recording goes on after it.
  EXPECT_EQ(run({"loadrail", "Race.rail"}), "Attempted to load rail file \"Race.rail\", succeeded.");
  EXPECT_EQ(railer().getPositionCurve().getNumPoints(), 1);
  EXPECT_EQ(run({"writecameratorail"}), "Wrote camera position to rail file.");
  // The keyframe is appended: loading the file neither closed the recording nor emptied it.
  EXPECT_EQ(qvtest::readFile(path), line(1, eye, ori, up) + line(1, eye, ori, up));
  railer().closeRailFile();
  EXPECT_FALSE(railer().isRecording());
}

TEST_F(Rails, ARailFileThatCannotBeWrittenIsReported) {
  // A file where the rail's folder should be: nothing can be made below it.
  ASSERT_TRUE(qvtest::writeFile(qvtest::prefsDir() + "/Blocked", "not a folder"));
  railer().setRailFile("Blocked/Race.vmf");
  {
    qvtest::LogCapture log("e");
    EXPECT_EQ(run({"writecameratorail"}), "Couldn't write the camera position to the rail file.");
    EXPECT_EQ(log.text(), "CameraRailer::writeKeyframe(): couldn't write the rail file " + qvtest::prefsDir() +
                              "/Blocked/Race.vmf.rail: Not a directory\n");
  }
  EXPECT_FALSE(railer().isRecording());
  // A disk that fills up before the first line is in place.
  railer().setRailFile("Full.vmf");
  // The size limit holds for a whole process, so it is set in a child. 100 bytes cannot hold a
  // keyframe, which takes at least 114, so the write breaks off inside the first line.
  qvtest::ChildResult result = qvtest::runInChild([] {
    qvtest::LogCapture quiet("");
    qvtest::limitFileSize(100);
    // The reply goes back to the parent through the child's standard output.
    std::printf("%s", run({"writecameratorail"}).c_str());
    return 0;
  });
  EXPECT_EQ(result.out, "Couldn't write the camera position to the rail file.");
  // No partly written rail may be left behind.
  EXPECT_FALSE(qvtest::fileExists(qvtest::prefsDir() + "/Full.vmf.rail"));
  // One folder down and two up ends above the preferences directory. The name is refused before a
  // path is made from it, so the message shows the name alone.
  railer().setRailFile("Scenarios/../../escape");
  qvtest::LogCapture log("e");
  EXPECT_EQ(run({"writecameratorail"}), "Couldn't write the camera position to the rail file.");
  EXPECT_EQ(log.text(),
            "CameraRailer::writeKeyframe(): couldn't write the rail file Scenarios/../../escape.rail: the name leaves "
            "the preferences directory\n");
}

TEST_F(Rails, ScenarioRailsComeAsGameFiles) {
  // The file lies outside the preferences directory and is reachable just through the asset tree
  // entry made below.
  const std::string file = qvtest::makeTempDir("qvrail") + "/race.rail";
  ASSERT_TRUE(qvtest::writeFile(file, keyframe(0, 1) + keyframe(1, 2)));
  ASSERT_TRUE(AssetTree::getInstance()->insert("Scenarios/Race1.vmf.rail", new FilesystemFile(file)));
  world.scenario = "Scenarios/Race1.vmf";
  // Without an argument the command takes the current scenario's name and adds ".rail".
  EXPECT_EQ(run({"loadrail"}), "Attempted to load rail file \"Scenarios/Race1.vmf.rail\", succeeded.");
  EXPECT_EQ(railer().getPositionCurve().getNumPoints(), 2);
  world.scenario = "Scenarios/None.vmf";
  EXPECT_EQ(run({"loadrail"}), "Attempted to load rail file \"Scenarios/None.vmf.rail\", failed.");
}

TEST_F(Rails, TheCommandsAnswerTheirUsage) {
  struct Case {
    std::vector<std::string> words;
    const char* reply;
  };
  const Case cases[] = {
      {{"writecameratorail", "x"},
       "WriteCameraToRail: Write the camera position as a rail-keyframe to the camera rail script file.\n"},
      {{"loadrail", "a", "b"}, "LoadRail [filename]: Load the specified camera rail file.\n"},
      {{"setraillooping"}, "SetRailLooping [0/1]: Turn camera-rail looping off or on.\n"},
      {{"setraillooping", "1", "2"}, "SetRailLooping [0/1]: Turn camera-rail looping off or on.\n"},
      {{"restartrail", "now"}, "RestartRail: Delete all the keyframes in the current rail file.\n"},
      {{"stoprail", "now"}, "StopRail: Stop the currently running rail.\n"},
  };
  // A wrong number of words gets the usage text and has no other effect; the looping check after
  // the loop shows it for the call with "1" and "2".
  for (const Case& c : cases) EXPECT_EQ(run(c.words), c.reply) << c.words[0];
  EXPECT_FALSE(railer().getPositionCurve().isLooping());
  // The argument is read as a number and reduced to on or off: 7 counts as 1, and text that is no
  // number as 0. The setting reaches both curves, so one is checked after each change.
  EXPECT_EQ(run({"setraillooping", "7"}), "Set camera-rail looping to 1.");
  EXPECT_TRUE(railer().getPositionCurve().isLooping());
  EXPECT_EQ(run({"setraillooping", "abc"}), "Set camera-rail looping to 0.");
  EXPECT_FALSE(railer().getOrientationCurve().isLooping());
  for (const char* word : {"writecameratorail", "loadrail", "setraillooping", "restartrail", "stoprail"}) {
    EXPECT_FALSE(ConsoleCommand::find(word)->showInHelp()) << word;
  }
}
