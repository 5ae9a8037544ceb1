/*
 * Runs built-in console commands as text lines and compares their replies. run() gives each line
 * to a fresh CommandProcessor, so what carries over from one line to the next is the shared
 * namedFlags() table. Tests that change a flag hold a FlagScope, which puts the old value back at
 * the end of the scope.
 */
#include "util/CommandProcessor.h"
#include "util/ConsoleCommand.h"
#include "util/NamedValueTable.h"

#include <gtest/gtest.h>

namespace {

// Keeps a flag's value (entered as false when missing) and puts it back.
class FlagScope {
public:
  // A flag that was missing is entered as false and stays in the table afterwards. Only the name's
  // pointer is kept, so the string must outlive the scope.
  explicit FlagScope(const char* name) : mName(name) {
    const bool* value = namedFlags().find(name);
    mSaved = value != nullptr && *value;
    namedFlags().set(name, mSaved);
  }
  ~FlagScope() { namedFlags().set(mName, mSaved); }

private:
  const char* mName;
  bool mSaved;
};

std::string run(const std::string& line) { return CommandProcessor().executeNow(line); }

}  // namespace

TEST(BuiltinCommands, EveryToggleSetsItsOwnFlag) {
  struct Toggle {
    const char* word;
    const char* flag;
  } toggles[] = {
      {"freezecam", "freezeCam"},
      {"fillclipvolumes", "fillClipVolumes"},
      {"drawclipvolumes", "drawClipVolumes"},
      {"drawlightpos", "drawLightPositions"},
      {"drawdebughud", "drawDebugHUD"},
      {"drawextendedhud", "drawExtendedHUD"},
      {"drawbuttonborders", "drawButtonBorders"},
      {"logevents", "logEvents"},
      {"showcomponentinfo", "showComponentInfo"},
      {"returnonendscenario", "returnOnEndScenario"},
      {"authorizeall", "authorizeAll"},
      {"showmousecoords", "showMouseCoords"},
  };
  for (const Toggle& t : toggles) {
    // Made anew for each row, so one flag is restored before the next is tried.
    FlagScope keep(t.flag);
    const std::string flag = t.flag;
    EXPECT_EQ(run(std::string(t.word) + " 1"), flag + " is now 1\n");
    EXPECT_TRUE(namedFlags().get(t.flag));
    // The bare word only reports: it answers "is", while a change answers "is now".
    EXPECT_EQ(run(t.word), flag + " is 1\n");
    EXPECT_EQ(run(std::string(t.word) + " toggle"), flag + " is now 0\n");
    EXPECT_FALSE(namedFlags().get(t.flag));
  }
}

TEST(BuiltinCommands, ASettingIsReadAsADecimalNumber) {
  // The rows run in order on this one flag, so a toggle depends on the row before it: "12abc"
  // leaves 1, the next row leaves 0, and "LogEvents toggle" turns that into 1. Reading stops at
  // the first character that is not a decimal digit, so 0x1 counts as 0, while any nonzero number,
  // -1 included, sets 1.
  FlagScope keep("logEvents");
  struct Case {
    const char* line;
    const char* reply;
  } cases[] = {
      {"logevents 2", "logEvents is now 1\n"},      {"logevents 0", "logEvents is now 0\n"},
      {"logevents -1", "logEvents is now 1\n"},     {"logevents 0x1", "logEvents is now 0\n"},
      {"logevents 12abc", "logEvents is now 1\n"},  {"logevents TOGGLE", "logEvents is now 0\n"},
      {"LogEvents toggle", "logEvents is now 1\n"}, {"logevents Toggle", "logEvents is now 0\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.line), c.reply) << c.line;
}

TEST(BuiltinCommands, ATogglePastOneArgumentRepliesItsUsageAndChangesNothing) {
  FlagScope keep("authorizeAll");
  // Starting from false makes it visible if the first argument were applied after all.
  namedFlags().set("authorizeAll", false);
  EXPECT_EQ(run("authorizeall 1 2"), "authorizeAll [0,1]: Authorize all components in all scenarios.\n");
  EXPECT_FALSE(namedFlags().get("authorizeAll"));
}

TEST(BuiltinCommands, HelpListsShownCommandsAndShowsAnyUsage) {
  const std::string shown = "drawdebughud\nexec\nfreezecam\nhelp\nrem\nreturnonendscenario\n";
  // The extra character compared is the empty line that closes the group of shown commands.
  EXPECT_EQ(run("help").substr(0, shown.size() + 1), shown + "\n") << "the shown commands come first";
  // This command is not in the shown group, yet its usage can be asked for by name.
  EXPECT_EQ(run("help drawlightpos"),
            "DrawLightPos [0,1]: Disable or enable drawing of light positions as colored points.\n");
  EXPECT_EQ(run("help FreezeCam"),
            "FreezeCam: returns 1 if the camera is frozen, else 0.\n"
            "FreezeCam [0,1]: sets the camera to frozen (1) or unfrozen (0).\n");
  EXPECT_EQ(run("help NoSuch"), "NoSuch: unrecognized command.\n");
  const std::string helpUsage =
      "Help: outputs a list of all commands.\n"
      "Help [command name]: outputs usage information for the specified command.\n";
  // More than one argument makes help answer with its own usage.
  EXPECT_EQ(run("help a b"), helpUsage);
  EXPECT_EQ(run("help help"), helpUsage);
  EXPECT_EQ(run("help rem"), "Rem: this command is ignored.\n");
}

TEST(BuiltinCommands, RemRepliesNothing) {
  EXPECT_EQ(run("rem"), "");
  EXPECT_EQ(run("REM exec text/default.cfg and anything else"), "");
  // The exec behind rem is part of the ignored text, so it must not end up in the shared
  // processor's queue.
  EXPECT_FALSE(CommandProcessor::getInstance()->hasQueuedCommands());
}
