/*
 * Checks option parsing, the usage text, the hand-over to external tools, and the configuration
 * list that options fill. Parsing runs in a child process, because some options end the process or
 * replace it with another program; the tests then judge the child's status and its two output
 * streams. Tests of the list itself run in the test process under a ConfigScope. parseInChild()
 * ties the two together by printing the list and the index of the first leftover argument once
 * parsing has returned.
 */
#include "support/ChildProcess.h"
#include "support/ConfigScope.h"
#include "support/TestHome.h"
#include "util/linux/vesk_config.h"
#include "util/linux/vesk_init.h"
#include "util/linux/vesk_paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Registers the options the game registers (and one with an optional
// argument), parses the arguments in a child and reports the configuration
// list and the position of the remaining arguments on standard output.
qvtest::ChildResult parseInChild(const std::vector<std::string>& arguments, const std::string& path = "") {
  // The final line is printed only if vesk_parseoptions() returns. Tests therefore take a missing
  // "|extra=" as the sign that parsing ended or replaced the process.
  return qvtest::runInChild([&] {
    qvtest::ConfigScope scope;
    // Set inside the child, so the parent's PATH stays as it was.
    if (!path.empty()) setenv("PATH", path.c_str(), 1);
    qvtest::registerGameOptions();
    vesk_registeroption("record", 'r', "Record a demo", kVeskOptionalArgument);
    qvtest::ArgumentVector args(arguments);
    vesk_parseoptions(args.argc(), args.argv(), nullptr);
    std::printf("%s|extra=%d\n", qvtest::configDump().c_str(), vesk_getextraargs());
    return 0;
  });
}

}  // namespace

// Of fullscreen and windowed the later one wins and removes the other. Long names work with one
// dash or two, and may be shortened while they stay unique, as --nos and --nocd do. A missing
// argument is reported, adds no pair and does not fail the run.
TEST(CommandLine, OptionsBecomeConfigurationPairs) {
  struct Case {
    std::vector<std::string> args;
    std::string result;  // the configuration list and the remaining arguments
    std::string err;
  } cases[] = {
      {{"prog"}, "|extra=1", ""},
      {{"prog", "-f", "-w"}, "windowed=1;|extra=3", ""},
      {{"prog", "-w", "-f"}, "fullscreen=1;|extra=3", ""},
      {{"prog", "--windowed", "--fullscreen", "-windowed"}, "windowed=1;|extra=4", ""},
      {{"prog", "--gllibrary", "libMesaGL.so"}, "gllibrary=libMesaGL.so;|extra=3", ""},
      {{"prog", "-gllibrary", "libMesaGL.so"}, "gllibrary=libMesaGL.so;|extra=3", ""},
      {{"prog", "--gllibrary=libGL.so.1", "-s"}, "gllibrary=libGL.so.1;nosound=1;|extra=3", ""},
      {{"prog", "--gllibrary"}, "|extra=2", "ERROR: Missing argument for option -g\n"},
      {{"prog", "-s", "-g"}, "nosound=1;|extra=3", "ERROR: Missing argument for option -g\n"},
      {{"prog", "--record"}, "record;|extra=2", ""},
      {{"prog", "--record", "demo1"}, "record=demo1;|extra=3", ""},
      {{"prog", "--nos", "--nocd"}, "nosound=1;nocdrom=1;|extra=3", ""},
      {{"prog", "-s", "--", "-f"}, "nosound=1;|extra=3", ""},
      {{"prog", "arena.map", "-c"}, "nocdrom=1;|extra=2", ""},
  };
  // extra is an index into the argument vector, so a bare "prog" gives 1. In "arena.map -c" the
  // plain word is moved behind the option, which makes its index 2. After "--" parsing stops, so
  // -f is left over at index 3 and adds no pair.
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    qvtest::ChildResult child = parseInChild(c.args);
    EXPECT_TRUE(child.exited) << line;
    EXPECT_EQ(child.status, 0) << line;
    EXPECT_EQ(child.out, c.result + "\n") << line;
    EXPECT_EQ(child.err, c.err) << line;
  }
}

TEST(CommandLine, AnUnknownOptionPrintsTheUsageAndFails) {
  for (const char* bogus : {"--bogus", "-z", "--no"}) {  // --no is ambiguous: nosound or nocdrom
    qvtest::ChildResult child = parseInChild({"/usr/games/quintaver", "-s", bogus});
    EXPECT_TRUE(child.exited) << bogus;
    // The usage shows the program's name without its directory, and a valid -s earlier on the line
    // does not stop the failure.
    EXPECT_EQ(child.status, 1) << bogus;
    EXPECT_NE(child.out.find("Usage: quintaver [options]\n"), std::string::npos) << bogus;
    EXPECT_EQ(child.out.find("|extra="), std::string::npos) << bogus;
  }
}

TEST(CommandLine, HelpPrintsTheUsageAndVersionTheBuild) {
  qvtest::ChildResult help = parseInChild({"/usr/games/quintaver", "-h"});
  EXPECT_EQ(help.status, 0);
  const std::string expectedTable =
      "Usage: quintaver [options]\n"
      "     [-h | --help]           Display this help message\n"
      "     [-v | --version]        Display the game version\n"
      "     [-f | --fullscreen]     Run the game fullscreen\n"
      "     [-w | --windowed]       Run the game in a window\n"
      "     [-s | --nosound]        Do not access the soundcard\n"
      "     [-c | --nocdrom]        Do not access the CD-ROM\n"
      "     [-u | --update]         Run the Vesk auto-update tool\n"
      "     [-q | --parlox]         Run the Vesk Parlox support tool\n"
      "     [-g | --gllibrary]      Select 3D rendering library\n"
      "     [-r | --record]         Record a demo\n"
      "\n";
  // Guards the subtraction below, which would wrap on shorter output and make substr throw.
  ASSERT_GE(help.out.size(), expectedTable.size());
  // Only the end of the output is fixed here, so text may come before the table. The record row is
  // last because parseInChild() registers it after the game's options.
  EXPECT_EQ(help.out.substr(help.out.size() - expectedTable.size()), expectedTable);
  EXPECT_NE(help.out.find("support@vesk.example"), std::string::npos);

  qvtest::ChildResult version = parseInChild({"prog", "--version", "-s"});
  EXPECT_EQ(version.status, 0);
  // The version is the whole output: parsing ends there, and the -s behind it no longer matters.
  EXPECT_EQ(version.out, std::string(vesk_getfullversion()) + "\nBuilt with glibc-2.1 on x86\n");
}

TEST(CommandLine, UsageWithoutLettersAndWithExtraText) {
  qvtest::ChildResult child = qvtest::runInChild([] {
    // With no letter the left half of the row stays blank, and with no description the row ends at
    // the bracket. The digit '7' below is not shown as a letter either.
    vesk_registeroption("x", '\0', nullptr, kVeskNoArgument);
    vesk_registeroption("longername", '7', "Seven", kVeskNoArgument);
    vesk_printusage("a/b/tool", "  map    the arena to load\n");
    return 0;
  });
  EXPECT_NE(child.out.find("Usage: tool [options]\n"
                           "     [     --x]\n"
                           "     [     --longername]     Seven\n"
                           "  map    the arena to load\n"
                           "\n"),
            std::string::npos)
      << child.out;
}

TEST(CommandLine, UpdateAndSupportOptionsHandOverToTheTools) {
  std::string tools = qvtest::makeTempDir("qvtools");
  qvtest::installFakeTool(tools, "vesk_update");
  qvtest::installFakeTool(tools, "vesk_parlox");

  // PATH holds only the fake tools, so the installed fake is what gets started.
  qvtest::ChildResult update = parseInChild({"prog", "-u", "-fullscreen"}, tools);
  EXPECT_EQ(update.status, 0);
  EXPECT_EQ(update.out, "");  // replaced before parsing ended
  std::vector<std::string> args = qvtest::fakeToolArguments(tools, "vesk_update");
  // Twelve arguments come first, followed by "--", the program name and whatever stood behind -u.
  // The option itself is dropped, so the tool does not see it again. Stopping on a wrong count
  // keeps begin() + 12 inside the vector.
  ASSERT_EQ(args.size(), 15u);
  EXPECT_EQ(std::vector<std::string>(args.begin() + 12, args.end()),
            (std::vector<std::string>{"--", "prog", "-fullscreen"}));

  qvtest::ChildResult parlox = parseInChild({"prog", "--parlox"}, tools);
  EXPECT_EQ(parlox.status, 0);
  // Nothing followed --parlox, so only the first twelve arguments are passed and no "--" is added.
  EXPECT_EQ(qvtest::fakeToolArguments(tools, "vesk_parlox").size(), 12u);
}

TEST(CommandLine, WithoutTheToolAskedForTheProgramEnds) {
  std::string empty = qvtest::makeTempDir("qvnotools");
  // The run ends at -u, so -q is never reached and the error names only the first tool.
  qvtest::ChildResult child = parseInChild({"prog", "-u", "-q", "-s"}, empty);
  EXPECT_EQ(child.status, 255);
  EXPECT_EQ(child.err, "Unable to execute vesk_update - exiting\n");
  EXPECT_EQ(child.out, "");
}

TEST(ConfigurationList, InsertReplaceRemoveAndTheExclusiveRow) {
  qvtest::ConfigScope scope;
  EXPECT_EQ(vesk_getconfig("nosound"), nullptr);  // no default before the profile is loaded
  vesk_insertconfig("nosound", "1");
  // Names match without regard to case. Replacing a value keeps the entry's place and its first
  // spelling, so the list still says nosound.
  vesk_insertconfig("NOSOUND", "2");
  // A null value makes an entry without a value, which the dump shows with no equals sign.
  vesk_insertconfig("gamma", nullptr);
  vesk_insertconfig("fullscreen", "1");
  EXPECT_EQ(qvtest::configDump(), "nosound=2;gamma;fullscreen=1;");
  vesk_insertconfig("Windowed", "0");  // the exclusion acts on the name, whatever the value
  EXPECT_EQ(qvtest::configDump(), "nosound=2;gamma;Windowed=0;");

  // Starting from a non-null pointer proves that the search writes null for an entry that has no
  // value.
  const char* value = "junk";
  EXPECT_EQ(vesk_findconfig("GAMMA", &value), 1);
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(vesk_findconfig("missing", &value), 0);
  // A valueless entry reads as null, just as a missing one did above; only vesk_findconfig() tells
  // them apart.
  EXPECT_EQ(vesk_getconfig("gamma"), nullptr);

  vesk_setconfigdefault("");
  EXPECT_STREQ(vesk_getconfig("missing"), "");
  vesk_removeconfig("NoSound");
  // Removing a name that is not there changes nothing.
  vesk_removeconfig("missing");
  EXPECT_EQ(qvtest::configDump(), "gamma;Windowed=0;");
}

TEST(ConfigurationList, Conversions) {
  qvtest::ConfigScope scope;
  struct Case {
    const char* value;
    bool asBool;
    int asInt;
    float asFloat;
  } cases[] = {
      {nullptr, false, 0, 0.0f}, {"", false, 0, 0.0f},     {"false", false, 0, 0.0f}, {"NO", false, 0, 0.0f},
      {"Off", false, 0, 0.0f},   {"0", false, 0, 0.0f},    {"1", true, 1, 1.0f},      {"yes", true, 0, 0.0f},
      {"42abc", true, 42, 42.0f}, {" 1.5", true, 1, 1.5f}, {"30.000", true, 30, 30.0f}, {"-7", true, -7, -7.0f},
      {"99999999999", true, 2147483647, 99999999999.0f},
  };
  // Each round replaces the one entry. The truth value and the number are read separately, so
  // "yes" is true but counts as 0. Numbers take the leading part, 42 from "42abc", and an integer
  // too large is held at 2147483647 while the float keeps its size.
  for (const Case& c : cases) {
    vesk_insertconfig("value", c.value);
    const char* label = c.value ? c.value : "none";
    EXPECT_EQ(vesk_getconfigbool("value"), c.asBool) << label;
    EXPECT_EQ(vesk_getconfigint("value"), c.asInt) << label;
    EXPECT_FLOAT_EQ(vesk_getconfigfloat("value"), c.asFloat) << label;
  }
  // A missing name converts to 0 and false, like an entry without a value.
  EXPECT_EQ(vesk_getconfigint("missing"), 0);
  EXPECT_FALSE(vesk_getconfigbool("missing"));
}

TEST(CommandLine, TheTableHoldsAtMost255Options) {
  qvtest::ChildResult child = qvtest::runInChild([] {
    std::vector<std::string> names;
    // All names are built before the first is registered, so the growing vector cannot move a
    // string whose pointer has already been handed out.
    for (int i = 0; i < 300; ++i) names.push_back("opt" + std::to_string(i));
    for (const std::string& name : names) vesk_registeroption(name.c_str(), '\0', nullptr, kVeskNoArgument);
    vesk_printusage("prog", nullptr);
    return 0;
  });
  // Names count from 0, so opt254 is the 255th and last to fit. Later registrations are dropped
  // without ending the process, and the usage still prints.
  EXPECT_NE(child.out.find("--opt254]"), std::string::npos);
  EXPECT_EQ(child.out.find("--opt255]"), std::string::npos);
}

// Help, version and an unknown option print and end: such a run makes no
// directory; an ordinary start does.
TEST(CommandLine, ARunThatOnlyPrintsMakesNoDirectory) {
  const struct {
    std::vector<std::string> args;
    int status;
    bool makesDirs;
  } cases[] = {
      {{"/bin/true", "--help"}, 0, false},
      {{"/bin/true", "-h"}, 0, false},
      {{"/bin/true", "-nosound", "--version"}, 0, false},
      {{"/bin/true", "--bogus"}, 1, false},
      {{"/bin/true", "-nosound"}, 0, true},
  };
  for (const auto& c : cases) {
    // A fresh home for each row keeps a directory made by one run from counting for another.
    const std::string home = qvtest::makeTempDir("printonly");
    qvtest::ChildResult child = qvtest::runInChild([&] {
      qvtest::ConfigScope scope;
      // Set in the child only, before vesk_init() runs, so the test process keeps its own HOME.
      setenv("HOME", home.c_str(), 1);
      qvtest::registerGameOptions();
      qvtest::ArgumentVector args(c.args);
      vesk_init(args.argc(), args.argv(), nullptr);
      return 0;
    });
    EXPECT_EQ(child.status, c.status) << c.args.back() << child.err;
    // Looked at from the parent once the child has ended. The "-nosound --version" row shows that
    // an ordinary option ahead of the printing one does not create the directory either.
    EXPECT_EQ(qvtest::fileExists(home + "/.vesk"), c.makesDirs) << c.args.back();
  }
}
