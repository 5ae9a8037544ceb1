/*
 * Types bind and unbind lines into the console's command table and checks both the reply text and
 * the command then tied to the key. A line is split into words and executed as the console would
 * do it, and the tie is read back by key code, so the name lookup and the stored binding are
 * tested apart. Bindings sit behind static calls and outlive a test, which is why the fixture
 * releases keys when each test ends.
 */
#include "EventTestSupport.h"

#include "event/BindCommand.h"
#include "event/Keyboard.h"
#include "support/TestHome.h"
#include "util/ConsoleCommand.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Key names are SDL's, which it knows once its video is up.
class BindCommandTest : public qvtest::SdlEventTest {
protected:
  void SetUp() override {
    qvtest::SdlEventTest::SetUp();
    Keyboard::getInstance();
  }
  void TearDown() override {
    // Another test would still find a tie left here. The codes are SDL 1.2 key symbols: 0 for
    // unknown_key, 280 for page up, 282 to 284 for F1 to F3, 288 and 289 for F7 and F8. A test
    // that ties another key has to add its code.
    for (unsigned int key : {0u, 280u, 282u, 283u, 284u, 288u, 289u}) ConsoleCommand::unbindKey(key);
    qvtest::SdlEventTest::TearDown();
  }

  // A typed line, split at blanks as the console does.
  static std::string run(const std::string& line) {
    ConsoleCommand::Words words;
    size_t start = line.find_first_not_of(' ');
    while (start != std::string::npos) {
      const size_t end = line.find(' ', start);
      // A run of blanks counts as one separator, so "exec   a.cfg" arrives as two words and the
      // binding, joined again, reads "exec a.cfg". With no blank left, the length npos takes the
      // rest of the line.
      words.push_back(line.substr(start, end == std::string::npos ? end : end - start));
      start = end == std::string::npos ? end : line.find_first_not_of(' ', end);
    }
    // The line must hold at least one word, since front() on an empty list is undefined.
    return ConsoleCommand::execute(words.front(), words);
  }

  // A null binding becomes a visible word, so an unbound key cannot be confused with one tied to
  // an empty command.
  static std::string boundTo(unsigned int key) {
    const std::string* bound = ConsoleCommand::findKeyBinding(key);
    return bound ? *bound : "<none>";
  }
};

const char* const kBindUsage =
    "Bind [keyname] [string]: bind the key specified by [keyname] to trigger the command [string].\n"
    "Bind [keyname]: show the command bound to the key [keyname]\n";
const char* const kUnbindUsage =
    "Unbind [keyname]: Release any commands bound to the key specified by [keyname].  Try 'help bind' for more "
    "information.\n";

}  // namespace

TEST_F(BindCommandTest, BindsAndShowsByTheKeysSdlName) {
  EXPECT_EQ(run("bind page_up exec   a.cfg"), "");
  EXPECT_EQ(boundTo(SDLK_PAGEUP), "exec a.cfg");
  // The reply repeats the key name as it was typed, while the lookup ignores case.
  EXPECT_EQ(run("bind PAGE_UP"), "PAGE_UP: \"exec a.cfg\"\n");
  EXPECT_EQ(run("BIND Page_Up togglepause"), "");  // replaces the tie
  EXPECT_EQ(run("bind page_up"), "page_up: \"togglepause\"\n");
  EXPECT_EQ(run("bind f1"), "f1 is not bound to anything.\n");

  // Codes without a name of their own are all "unknown key": the first is 0.
  EXPECT_EQ(run("bind unknown_key rem x"), "");
  EXPECT_EQ(boundTo(0), "rem x");
}

TEST_F(BindCommandTest, UnbindReleasesAKey) {
  run("bind F1 quit");
  EXPECT_EQ(run("unbind F1"), "");
  EXPECT_EQ(boundTo(SDLK_F1), "<none>");
  EXPECT_EQ(run("unbind F1"), "");  // nothing bound: still fine
}

TEST_F(BindCommandTest, UsageAndInvalidKeys) {
  EXPECT_EQ(run("bind"), kBindUsage);
  EXPECT_EQ(run("unbind"), kUnbindUsage);
  EXPECT_EQ(run("unbind F1 F2"), kUnbindUsage);
  // The list of examples ends in COMMA only when bind is asked to show a key; with a command to
  // tie, and for unbind, it stops at LCONTROL.
  EXPECT_EQ(run("bind NUMPAD1"),
            "NUMPAD1 is not a valid key.  (Examples of valid keys: A, TAB, 1, NUMPAD1, LCONTROL, COMMA)\n");
  EXPECT_EQ(run("bind NUMPAD1 quit"),
            "NUMPAD1 is not a valid key.  (Examples of valid keys: A, TAB, 1, NUMPAD1, LCONTROL)\n");
  EXPECT_EQ(run("unbind NUMPAD1"),
            "NUMPAD1 is not a valid key.  (Examples of valid keys: A, TAB, 1, NUMPAD1, LCONTROL)\n");
  EXPECT_TRUE(ConsoleCommand::find("bind")->showInHelp());
  EXPECT_TRUE(ConsoleCommand::find("unbind")->showInHelp());
}

TEST_F(BindCommandTest, RepliesFitTheReplyBuffer) {
  const std::string longCommand = "rem " + std::string(2000, 'x');
  EXPECT_EQ(run("bind F2 " + longCommand), "");
  EXPECT_EQ(boundTo(SDLK_F2), longCommand);  // the tie itself is whole
  const std::string shown = run("bind F2");
  // The whole reply would be 2011 characters: five before the command, 2004 of command, the quote
  // and the newline. It is cut to one less than the buffer size, and the cut text must still end
  // in a newline.
  ASSERT_EQ(shown.size(), static_cast<size_t>(BindCommand::kReplyBufferSize - 1));
  EXPECT_EQ(shown.substr(0, 9), "F2: \"rem ");
  EXPECT_EQ(shown.back(), '\n');

  const std::string longName(3000, 'k');
  const std::string invalid = run("unbind " + longName);
  EXPECT_EQ(invalid.size(), static_cast<size_t>(BindCommand::kReplyBufferSize - 1));
  EXPECT_EQ(invalid.back(), '\n');
  EXPECT_EQ(BindCommand::fitReply("short"), "short");
}

TEST_F(BindCommandTest, TheStartUpScriptBindsTheCameraKeys) {
  std::istringstream script(qvtest::readFile(qvtest::sourceDir() + "/data/text/default.cfg"));
  std::string line;
  while (std::getline(script, line)) {
    if (!line.empty()) {
      // Each line of the script must run without a reply, so a command that prints an answer or a
      // usage text fails here with its line shown.
      EXPECT_EQ(run(line), "") << line;
    }
  }
  EXPECT_EQ(boundTo(SDLK_F7), "loadrail");
  EXPECT_EQ(boundTo(SDLK_F8), "stoprail");
}
