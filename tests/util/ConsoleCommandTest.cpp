#include "ProbeCommand.h"
#include "support/LogCapture.h"
#include "util/ConsoleCommand.h"
#include "util/HelpCommand.h"
#include "util/NamedValueTable.h"

#include <gtest/gtest.h>

namespace {

using Words = ConsoleCommand::Words;

// The shown words of the core commands, as help lists them first.
const char kCoreListing[] = "drawdebughud\nexec\nfreezecam\nhelp\nrem\nreturnonendscenario\n";
const char kGroupedHeading[] = "\nEvery command, by group (help [command name] tells its use):\n";

// What help answers: the shown words, then every command by group.
std::string helpListing() { return kCoreListing + std::string(kGroupedHeading) + ConsoleCommand::listCommandsByGroup(); }

}  // namespace

TEST(ConsoleCommand, LookupIgnoresCaseAndUnknownWordsAreReported) {
  qvtest::LogCapture log("ewX");
  EXPECT_EQ(ConsoleCommand::execute("HELP", {"HELP"}), helpListing());
  EXPECT_EQ(log.text(), "Console command 'HELP being executed now.\n");

  log.clear();
  EXPECT_EQ(ConsoleCommand::execute("nosuch", {"nosuch", "1"}), "Unrecognized Command: nosuch");
  EXPECT_EQ(log.text(), "Warn: ConsoleCommand::execute: Unrecognized Command: nosuch\n");
  // A mistyped word is the player's, not the game's: no error line.
  qvtest::LogCapture errorsOnly("e");
  ConsoleCommand::execute("foo", {"foo", "bar"});
  EXPECT_EQ(errorsOnly.text(), "");
}

TEST(ConsoleCommand, TheWordVectorReachesTheCommandUnchanged) {
  ProbeCommand probe("probe", false, "done");
  EXPECT_EQ(ConsoleCommand::execute("PROBE", {"PrObE", "A b"}), "done");
  ASSERT_EQ(probe.runs().size(), 1u);
  EXPECT_EQ(probe.runs()[0], (Words{"PrObE", "A b"}));
}

TEST(ConsoleCommand, ASecondObjectUnderAnEqualWordTakesOverTheFirstSpelling) {
  {
    ProbeCommand second("Help", true, "second help");
    EXPECT_EQ(ConsoleCommand::execute("help", {"help"}), "second help");
    EXPECT_EQ(ConsoleCommand::listShownCommands(), kCoreListing);  // still listed as "help"
  }
  // The entry went with the object that last held it: nothing is left that
  // points at a dead command. Put the real help back for the other tests.
  EXPECT_EQ(ConsoleCommand::find("help"), nullptr);
  new HelpCommand;  // kept by the registry for the rest of the process
  EXPECT_EQ(ConsoleCommand::execute("help", {"help"}), helpListing());
}

// Help lists every registered command, shown or not, under the group of
// the source folder that made it, the groups in a fixed order.
TEST(ConsoleCommand, HelpListsEveryCommandByTheGroupOfItsFolder) {
  ProbeCommand slots("zqslots", false, "", "src/match/MatchCommands.cpp");
  ProbeCommand start("zqstart", false, "", "/home/ann/quintaver/src/match/GoManager.cpp");
  ProbeCommand rail("zqrail", false, "", "../../src/graphics/CameraRailerCommands.cpp");
  ProbeCommand stray("zqstray", false, "", "tests/util/Elsewhere.cpp");
  const std::string listing = ConsoleCommand::listCommandsByGroup();
  const std::string lines = "\n" + listing;
  const auto lineOf = [&](const std::string& group) {
    const size_t at = lines.find("\n" + group + ": ");
    return at == std::string::npos ? std::string() : lines.substr(at + 1, lines.find('\n', at + 1) - at - 1);
  };
  EXPECT_EQ(listing.rfind("console and debugging: ", 0), 0u) << listing;
  EXPECT_NE(lineOf("console and debugging").find("fillclipvolumes"), std::string::npos) << "hidden ones too";
  EXPECT_EQ(lineOf("match setup"), "match setup: zqslots, zqstart");
  EXPECT_EQ(lineOf("graphics"), "graphics: zqrail");
  EXPECT_NE(lineOf("other").find("zqstray"), std::string::npos);
  EXPECT_LT(listing.find("graphics: "), listing.find("match setup: "));
  EXPECT_LT(listing.find("match setup: "), listing.find("other: "));
  EXPECT_EQ(ConsoleCommand::execute("help", {"help"}), helpListing());
  EXPECT_NE(helpListing().find("zqslots"), std::string::npos);
}

TEST(ConsoleCommand, CompletionExtendsToTheCommonBeginning) {
  struct Case {
    const char* partial;
    Words words;
    const char* completed;
    const char* reply;
  } cases[] = {
      {"r", {"r"}, "re", "Possibilities:\nrem\nreturnonendscenario"},
      {"ret", {"ret"}, "returnonendscenario ", ""},
      {"hel", {"hel"}, "help ", ""},
      {"fillc", {"fillc"}, "fillc", "No commands match."},  // only hidden commands begin so
      {"Help", {"Help"}, "Help", "No commands match."},     // the words are compared byte for byte
      {"r", {"r", "x"}, "r", ""},                          // a line of two words is not completed
  };
  for (const Case& c : cases) {
    std::string partial = c.partial;
    EXPECT_EQ(ConsoleCommand::findMatches(partial, c.words), c.reply) << c.partial;
    EXPECT_EQ(partial, c.completed) << c.partial;
  }
}

TEST(ConsoleCommand, CompletionWhereOneWordBeginsEveryOther) {
  ProbeCommand shorter("zqa", true);
  ProbeCommand longer("zqab", true);
  ProbeCommand hidden("zqac", false);
  std::string partial = "z";
  EXPECT_EQ(ConsoleCommand::findMatches(partial, {"z"}),
            "Oops! duplicate commands in the ConsoleCommand system!");
  EXPECT_EQ(partial, "zqa");
}

TEST(ConsoleCommand, KeyBindingsRunAtOnceAndDropTheReply) {
  qvtest::LogCapture log("ew");
  ProbeCommand probe("kbprobe", false, "reply nobody sees");
  const unsigned int kF5 = 286, kF6 = 287, kF7 = 288, kF8 = 289;

  ConsoleCommand::bindKey(kF5, "kbprobe first");
  ConsoleCommand::bindKey(kF5, "  KBPROBE\tsecond  ");
  ASSERT_NE(ConsoleCommand::findKeyBinding(kF5), nullptr);
  EXPECT_EQ(*ConsoleCommand::findKeyBinding(kF5), "  KBPROBE\tsecond  ");
  EXPECT_EQ(ConsoleCommand::findKeyBinding(kF6), nullptr);
  ConsoleCommand::executeKeyBinding(kF5);
  ASSERT_EQ(probe.runs().size(), 1u);
  EXPECT_EQ(probe.runs()[0], (Words{"KBPROBE", "second"}));  // not lower-cased

  ConsoleCommand::unbindKey(kF5);
  ConsoleCommand::unbindKey(kF6);  // no binding: nothing happens
  EXPECT_EQ(ConsoleCommand::findKeyBinding(kF5), nullptr);
  ConsoleCommand::executeKeyBinding(kF5);
  EXPECT_EQ(probe.runs().size(), 1u);

  ConsoleCommand::bindKey(kF7, " \t ");
  ConsoleCommand::executeKeyBinding(kF7);
  EXPECT_EQ(log.text(), "");

  ConsoleCommand::bindKey(kF8, "nosuchcommand 1");
  ConsoleCommand::executeKeyBinding(kF8);
  EXPECT_EQ(log.text(), "Warn: ConsoleCommand::execute: Unrecognized Command: nosuchcommand\n");
  ConsoleCommand::unbindKey(kF7);
  ConsoleCommand::unbindKey(kF8);
}

TEST(ConsoleCommand, ToggleBoolReadsAMissingFlagAsFalseWithoutEnteringIt) {
  // A flag name no other code enters.
  static const char kFlag[] = "consoleCommandTestFlag";
  EXPECT_EQ(ConsoleCommand::toggleBool({"t"}, kFlag), "consoleCommandTestFlag is 0\n");
  EXPECT_EQ(namedFlags().find(kFlag), nullptr);
  EXPECT_EQ(ConsoleCommand::toggleBool({"t", "toggle"}, kFlag), "consoleCommandTestFlag is now 1\n");
  EXPECT_EQ(ConsoleCommand::toggleBool({"t"}, kFlag), "consoleCommandTestFlag is 1\n");
}
