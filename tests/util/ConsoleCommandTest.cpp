#include "ProbeCommand.h"
#include "support/LogCapture.h"
#include "util/ConsoleCommand.h"
#include "util/HelpCommand.h"
#include "util/NamedValueTable.h"

#include <gtest/gtest.h>

namespace {

using Words = ConsoleCommand::Words;

// The shown words of the core commands, as help lists them.
const char kCoreListing[] = "drawdebughud\nexec\nfreezecam\nhelp\nrem\nreturnonendscenario\n";

}  // namespace

TEST(ConsoleCommand, LookupIgnoresCaseAndUnknownWordsAreReported) {
  qvtest::LogCapture log("eX");
  EXPECT_EQ(ConsoleCommand::execute("HELP", {"HELP"}), kCoreListing);
  EXPECT_EQ(log.text(), "Console command 'HELP being executed now.\n");

  log.clear();
  EXPECT_EQ(ConsoleCommand::execute("nosuch", {"nosuch", "1"}), "Unrecognized Command: nosuch");
  EXPECT_EQ(log.text(), "ConsoleCommand::execute: Unrecognized Command: nosuch\n");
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
  EXPECT_EQ(ConsoleCommand::execute("help", {"help"}), kCoreListing);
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
  qvtest::LogCapture log("e");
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
  EXPECT_EQ(log.text(), "ConsoleCommand::execute: Unrecognized Command: nosuchcommand\n");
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
