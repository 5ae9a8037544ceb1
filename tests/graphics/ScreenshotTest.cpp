// Compiled alone: its helper run() has the name of a helper of another test here.
#include "TestHost.h"
#include "assets/ImageData.h"
#include "assets/Targa.h"
#include "graphics/GraphicsTick.h"
#include "graphics/Screenshot.h"
#include "support/ChildProcess.h"
#include "support/FileFaults.h"
#include "support/LogCapture.h"
#include "support/RecordingGL.h"
#include "support/TestHome.h"
#include "util/ConsoleCommand.h"
#include "util/MessageCatalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The first word is both the command looked up and the first entry of the list passed on, so words
// must not be empty.
std::string run(const std::vector<std::string>& words) { return ConsoleCommand::execute(words[0], words); }

std::string inPrefs(const std::string& name) { return qvtest::prefsDir() + "/" + name; }

// Gives each test a window of 4 by 2 and recorded GL calls. Pictures land in the preferences
// folder, and file numbers depend on what is already there, so TearDown removes every .tga file a
// test left; otherwise a later test would start at a higher number.
struct Screenshots : testing::Test {
  void SetUp() override { anchorScreenshotCommands(); }
  void TearDown() override {
    for (const std::string& name : qvtest::listDir(qvtest::prefsDir())) {
      // The length is tested first because name.size() - 4 would wrap around for a shorter name
      // and make compare throw.
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tga") == 0) std::remove(inPrefs(name).c_str());
    }
  }
  std::vector<std::string> shots() const {
    std::vector<std::string> found;
    for (const std::string& name : qvtest::listDir(qvtest::prefsDir())) {
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tga") == 0) found.push_back(name);
    }
    return found;
  }
  RecordingGL gl;
  TestHost host{4, 2};
};

// Returned alone when the number of arguments is wrong, and after an error line when a value is
// refused.
const char kSetupUsage[] =
    "setupscreenshots N filenamebase: when togglescreenshots is on, every N frames, take a screenshot and save it in "
    "the file filenamebaseXX.tga in the quintaver install directory.\n";

}  // namespace

// A number is taken as soon as a file of that name exists; the content written here is no picture.
// With 01 present the answer is 00, and with both present it is 02.
TEST_F(Screenshots, TheFirstFreeNumberIsTaken) {
  qvtest::writeFile(inPrefs("screenshot01.tga"), "taken");
  EXPECT_EQ(nextScreenshotName("screenshot"), "screenshot00.tga") << "a gap is filled first";
  qvtest::writeFile(inPrefs("screenshot00.tga"), "taken");
  EXPECT_EQ(nextScreenshotName("screenshot"), "screenshot02.tga");
  // Uses up all the two-digit numbers, 00 to 99. The next name goes on with three digits instead
  // of failing or starting over.
  for (int i = 0; i < 100; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "base%02d.tga", i);
    qvtest::writeFile(inPrefs(name), "taken");
  }
  EXPECT_EQ(nextScreenshotName("base"), "base100.tga");
}

TEST_F(Screenshots, TheWholeWindowIsReadAndWrittenAsATargaPicture) {
  gl.setReadColor(10, 20, 30);
  EXPECT_EQ(run({"screenshot"}), "Taking screenshot.");
  // Asking for glReadBuffer as well makes its absence part of the check: the one call expected is
  // a read of the full 4 by 2 window from its origin.
  EXPECT_EQ(gl.callsNamed({"glReadBuffer", "glReadPixels"}),
            (std::vector<std::string>{glCall("glReadPixels", 0, 0, 4, 2, GL_RGB, GL_UNSIGNED_BYTE, &gl)}));
  EXPECT_EQ(host.logged, (std::vector<std::string>{"screenshot: screenshot00.tga"}));
  ImageData image;
  ASSERT_TRUE(Targa::readFromFile(inPrefs("screenshot00.tga").c_str(), image));
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(image.height, 2);
  uint8_t red = 0, green = 0, blue = 0, alpha = 0;
  // The last column and row of the picture. The three colour values differ, so channels swapped on
  // the way through the file would show.
  image.getRGB(3, 1, red, green, blue, alpha);
  EXPECT_EQ(std::vector<int>({red, green, blue}), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(run({"screenshot"}), "Taking screenshot.");
  EXPECT_EQ(shots(), (std::vector<std::string>{"screenshot00.tga", "screenshot01.tga"}));
}

// A picture that cannot be saved is told on the command's line, with the
// system's reason, in place of "Taking screenshot."; a series logs it.
TEST_F(Screenshots, AFailedWriteIsToldWithItsReasonAndNotLoggedAsTaken) {
  // The file size limit and the message read into the catalogue hold for a whole process, so this
  // part runs in a child. It reports by printing four fields split by bars: the number of lines
  // the host logged, the command's reply, the reply of takeScreenshot and the error log.
  qvtest::ChildResult result = qvtest::runInChild([this] {
    std::istringstream messages("CANTSAVESCREENSHOT=cannot save %name%: %reason%\n");
    MessageCatalogue::process().read(messages);
    // Room for the log, not for a picture of 200 by 100.
    host.width = 200;
    host.height = 100;
    qvtest::LogCapture log("e");
    // 200 by 100 pixels at three bytes each come to 60000 bytes, far over this limit, while the
    // usual 4 by 2 window needs only 24.
    qvtest::limitFileSize(4096);
    const std::string reply = run({"screenshot"});
    const std::string series = takeScreenshot("full");
    std::printf("%zu|%s|%s|%s", host.logged.size(), reply.c_str(), series.c_str(), log.text().c_str());
    return 0;
  });
  // The host logged nothing, so the line that names a saved picture was not written for either
  // attempt.
  EXPECT_EQ(result.out.substr(0, 2), "0|") << result.out << result.err;
  EXPECT_NE(result.out.find("|cannot save screenshot00.tga: File too large|cannot save full00.tga: File too large|"),
            std::string::npos)
      << result.out << result.err;
  EXPECT_NE(result.out.find("Error writing screen shot 'full00.tga': File too large\n"), std::string::npos)
      << result.out << result.err;
  // A file cut off at the limit must not stay behind, since it would also use up its number.
  EXPECT_TRUE(shots().empty());

  // Without a window there is nothing to take.
  host.width = 0;
  // The message text was read in the child, so here only the file name is looked for in the reply.
  EXPECT_NE(run({"screenshot"}).find("screenshot00.tga"), std::string::npos);
  EXPECT_TRUE(shots().empty());
}

TEST_F(Screenshots, TheCommandsAnswerTheirUsageAndRefuseBadArguments) {
  EXPECT_EQ(run({"screenshot", "now"}),
            "Screenshot: Take a screenshot of the current frame, saved to screenshotXX.tga in the quintaver "
            "directory.\n");
  // The command takes exactly two arguments; one too few and one too many both get the usage.
  EXPECT_EQ(run({"setupscreenshots", "5"}), kSetupUsage);
  EXPECT_EQ(run({"setupscreenshots", "5", "a", "b"}), kSetupUsage);
  // Trailing letters, a negative number and a number too large for a 32-bit int are each refused,
  // and the reply quotes the argument as typed.
  for (const char* frequency : {"5x", "-3", "99999999999"}) {
    EXPECT_EQ(run({"setupscreenshots", frequency, "shot"}),
              std::string("Invalid frequency '") + frequency + "'\n" + kSetupUsage);
  }
  // The base becomes part of a file name in the preferences folder, so either kind of slash and a
  // bare .. are refused.
  for (const char* base : {"../up", "a/b", "a\\b", ".."}) {
    EXPECT_EQ(run({"setupscreenshots", "5", base}), std::string("Invalid file name base '") + base + "'\n" + kSetupUsage);
  }
  EXPECT_TRUE(shots().empty());
}

TEST_F(Screenshots, ASeriesTakesAShotEveryNFramesAfterItIsSwitchedOn) {
  EXPECT_EQ(run({"togglescreenshots"}), "use setupscreenshots command before using togglescreenshots\n")
      << "nothing set up yet (each test runs in a process of its own)";
  // The blank before the 3 is accepted, and the reply shows the number as it was read.
  EXPECT_EQ(run({"setupscreenshots", " 3", "series"}),
            "screenshots will be taken every 3 frames, into files named \"series\"\n");
  EXPECT_EQ(run({"togglescreenshots", "on"}), "screenshots turned on every 3 frames, into files named \"series\"\n");
  std::vector<size_t> counts;
  // Each pass stands for one frame. Shots fall on frames 3, 6 and 9, so the first comes after a
  // full interval and not at once.
  for (int frame = 1; frame <= 9; ++frame) {
    GraphicsTick::getInstance()->runHandlers();
    counts.push_back(shots().size());
  }
  EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 1, 1, 1, 2, 2, 2, 3}));
  // An interval of 0 is valid and means a shot on every frame. The series is still on, so the next
  // two frames add two pictures to the three already there.
  EXPECT_EQ(run({"setupscreenshots", "0", "shot"}),
            "screenshots will be taken every 0 frames, into files named \"shot\"\n");
  GraphicsTick::getInstance()->runHandlers();
  GraphicsTick::getInstance()->runHandlers();
  EXPECT_EQ(shots().size(), 5u) << "a running series goes on with the new values, every frame";
  // Without an argument the command flips the state, here from on to off, and the frame after it
  // adds no picture.
  EXPECT_EQ(run({"togglescreenshots"}), "screenshots turned off\n");
  GraphicsTick::getInstance()->runHandlers();
  EXPECT_EQ(shots().size(), 5u);
}
