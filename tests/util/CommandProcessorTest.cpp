/*
 * Drives the console's command line: text goes in through executeNow or a queue, processQueue
 * takes one line per pass, and a probe command records the words it gets, so a test can check what
 * ran and in what order. Tests of plain queueing build their own processor; tests of exec scripts
 * share the process's one through a fixture that drains it before and after. A new processor is
 * paused, so queued lines run only after resumeProcessing("").
 */
#include "ProbeCommand.h"
#include "support/AssertHooks.h"
#include "support/GameFileFolder.h"
#include "support/LogCapture.h"
#include "util/CommandProcessor.h"
#include "util/ExecCommand.h"
#include "util/GameFileOpener.h"
#include "util/GameFileReader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Words = ConsoleCommand::Words;

// Runs queued lines the way the main loop does, one per pass, until the
// queues are empty (or a bound is reached); answers the replies that were
// not empty.
std::vector<std::string> runQueue(CommandProcessor& processor, int maxPasses = 10000) {
  std::vector<std::string> replies;
  // The bound turns a queue that never drains into a failed expectation instead of a hang. A
  // paused processor would use up every pass, since its lines stay queued.
  for (int pass = 0; pass < maxPasses && processor.hasQueuedCommands(); ++pass) {
    std::string reply = processor.processQueue();
    if (!reply.empty()) replies.push_back(reply);
  }
  return replies;
}

// The process's processor, emptied and running, with game files read from a
// private folder; left empty and paused, as it is made, afterwards.
class ScriptTest : public testing::Test {
protected:
  // Lines left by an earlier test would run ahead of this test's own. The empty name releases only
  // the unnamed pause; a pause under another name would still hold the queue.
  void SetUp() override {
    reset();
    processor.resumeProcessing("");
  }
  void TearDown() override {
    reset();
    processor.pauseProcessing("");
  }
  // Popping takes lines off without running them, even while paused. A script queue goes with its
  // last line, so the depth ends at 0 as well.
  void reset() {
    while (processor.hasQueuedCommands()) processor.popQueuedCommand();
  }

  CommandProcessor& processor = *CommandProcessor::getInstance();
  qvtest::GameFileFolder files;
  ProbeCommand probe{"probe"};
};

}  // namespace

TEST(CommandProcessor, LinesOfBlanksDoNothing) {
  // With X on, a command that was started would leave a line in the log, so the empty log says
  // more than the empty reply.
  qvtest::LogCapture log("eX");
  CommandProcessor processor;
  EXPECT_EQ(processor.executeNow(" \t \n "), "");
  processor.resumeProcessing("");
  processor.queueCommand("\t\t");
  EXPECT_EQ(processor.processQueue(), "");
  EXPECT_FALSE(processor.hasQueuedCommands());
  EXPECT_EQ(log.text(), "");
}

// A script's author reads the console's answers in the log: each line of
// a reply with information on, or after the command's own line with X on.
TEST(CommandProcessor, EveryReplyLineIsLoggedWithInformationOrTheCommandLine) {
  ProbeCommand probe("probe", false, "refused: no vehicle\nsecond line\n");
  CommandProcessor processor;
  struct Case {
    const char* letters;
    const char* logged;
  };
  const Case cases[] = {
      {"ei", "Info: Console: probe: refused: no vehicle\nInfo: Console: probe: second line\n"},
      {"eX",
       "Console command 'probe being executed now.\nConsole: probe: refused: no vehicle\nConsole: probe: second "
       "line\n"},
      {"e", ""},
  };
  // A new capture for each case keeps the cases' lines apart. The reply ends in a newline yet
  // gives two log lines, not a third empty one, and "Probe" is logged in lower case.
  for (const Case& c : cases) {
    qvtest::LogCapture log(c.letters);
    EXPECT_EQ(processor.executeNow("Probe"), "refused: no vehicle\nsecond line\n");
    EXPECT_EQ(log.text(), c.logged) << c.letters;
  }
}

TEST(CommandProcessor, TheCommandSeesTheWordAsTyped) {
  ProbeCommand probe("probe", false, "ok");
  CommandProcessor processor;
  EXPECT_EQ(processor.executeNow("  PrObE   \"a b\"\tc"), "ok");
  ASSERT_EQ(probe.runs().size(), 1u);
  EXPECT_EQ(probe.runs()[0], (Words{"PrObE", "\"a", "b\"", "c"}));  // quotes mean nothing here
}

TEST(CommandProcessor, CompleteReplacesAOneWordLine) {
  CommandProcessor processor;
  // The word is folded to lower case before it is matched, since the match itself compares byte
  // for byte: "   HEL" becomes "hel", which only "help" fits. A single match gets a blank after
  // it.
  std::string line = "   HEL";
  EXPECT_EQ(processor.complete(line), "");
  EXPECT_EQ(line, "help ");

  line = "  xyzzy ";
  EXPECT_EQ(processor.complete(line), "No commands match.");
  EXPECT_EQ(line, "xyzzy");  // the blanks go even without a match

  line = "help me";
  EXPECT_EQ(processor.complete(line), "");
  EXPECT_EQ(line, "help me");
}

TEST(CommandProcessor, ScriptQueuesComeFirstThenTheMainQueue) {
  CommandProcessor processor;
  processor.queueCommand("a");
  processor.queueCommand("b");
  // The pushed queue is served ahead of the main one, first in, first out. It goes away when its
  // last line is taken, so the depth is back at 0 without a call to remove it.
  processor.pushScriptQueue();
  processor.queueScriptLine("c");
  processor.queueScriptLine("d");
  std::vector<std::string> order;
  while (processor.hasQueuedCommands()) order.push_back(processor.popQueuedCommand());
  EXPECT_EQ(order, (std::vector<std::string>{"c", "d", "a", "b"}));
  EXPECT_EQ(processor.popQueuedCommand(), "");
  EXPECT_EQ(processor.getScriptDepth(), 0u);
}

TEST(CommandProcessor, AScriptLineWithoutScriptQueueIsAnAssertionNotACrash) {
  qvtest::AssertRecorder asserts;
  CommandProcessor processor;
  processor.queueScriptLine("x");
  EXPECT_EQ(asserts.count(), 1u);
  EXPECT_EQ(processor.popQueuedCommand(), "x");
}

TEST(CommandProcessor, PausesDoNotNestAndNamedHoldersAreSeparate) {
  qvtest::LogCapture log("R");
  ProbeCommand probe("probe");
  CommandProcessor processor;
  processor.queueCommand("probe 1");
  EXPECT_TRUE(processor.isPaused());  // a new processor waits for the main loop
  EXPECT_EQ(processor.processQueue(), "");
  EXPECT_TRUE(probe.runs().empty());

  // Two holders now pause the processor: the unnamed one it was made with, and consoleMoving.
  // Releasing the first leaves the second in force.
  processor.pauseProcessing("consoleMoving");
  processor.resumeProcessing("");
  EXPECT_TRUE(processor.isPaused());
  processor.resumeProcessing("");  // not set: nothing, not logged
  // This holder is released for the first time on the next line, and that one resume undoes both
  // of its pauses. A counter would still stand at 1.
  processor.pauseProcessing("consoleMoving");
  processor.resumeProcessing("consoleMoving");
  EXPECT_FALSE(processor.isPaused());
  processor.resumeProcessing("worldScenario");  // never paused: harmless

  processor.pauseProcessing("");
  processor.pauseProcessing("");  // already set: nothing, not logged
  processor.resumeProcessing("");
  EXPECT_FALSE(processor.isPaused());
  processor.processQueue();
  EXPECT_EQ(probe.tags(), (std::vector<std::string>{"1"}));

  // Calls with a name are logged even when they change nothing; unnamed ones only on a change, so
  // three of those five calls appear. The state shown is the one after the call.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "CommandProcessor: pauseProcessing(consoleMoving) - currently paused.",
                             "CommandProcessor: resumeProcessing() - currently paused.",
                             "CommandProcessor: pauseProcessing(consoleMoving) - currently paused.",
                             "CommandProcessor: resumeProcessing(consoleMoving) - currently active.",
                             "CommandProcessor: resumeProcessing(worldScenario) - currently active.",
                             "CommandProcessor: pauseProcessing() - currently paused.",
                             "CommandProcessor: resumeProcessing() - currently active.",
                         }));
}

TEST_F(ScriptTest, ANestedScriptRunsWholeBeforeTheRestOfItsCaller) {
  // The inner script gets a queue above its caller's, so i1 and i2 run before probe 3. Its
  // carriage returns do not reach the tags.
  files.write("text/outer.cfg", "probe 1\nexec text/inner.cfg\nprobe 3");
  files.write("text/inner.cfg", "probe i1\r\nprobe i2\r\n");
  processor.queueCommand("probe main");
  processor.queueCommand("exec text/outer.cfg");
  EXPECT_TRUE(runQueue(processor).empty());
  // The inner script's last read delivers nothing and runs as an empty line.
  EXPECT_EQ(probe.tags(), (std::vector<std::string>{"main", "1", "i1", "i2", "3"}));
}

TEST_F(ScriptTest, ExecOnTheLastLineReplacesTheScriptsQueue) {
  // No newline ends a.cfg, so exec is the last line queued. Taking it removes a.cfg's queue before
  // b.cfg's is pushed: the depth goes 1, 0, 1 and not to 2, so a chain of such scripts does not
  // climb toward the depth limit.
  files.write("text/a.cfg", "probe a\nexec text/b.cfg");
  files.write("text/b.cfg", "probe b");
  processor.queueCommand("exec text/a.cfg");
  processor.processQueue();
  EXPECT_EQ(processor.getScriptDepth(), 1u);
  processor.processQueue();  // probe a
  processor.processQueue();  // exec text/b.cfg, taken as the last line of a.cfg
  EXPECT_EQ(processor.getScriptDepth(), 1u);
  runQueue(processor);
  EXPECT_EQ(probe.tags(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(ScriptTest, AnEmptyScriptQueuesOneEmptyLine) {
  files.write("text/empty.cfg", "");
  EXPECT_EQ(processor.executeNow("exec text/empty.cfg"), "");
  // Checked before the pop, because popping with nothing queued also returns an empty string and
  // would look the same.
  ASSERT_EQ(processor.getScriptDepth(), 1u);
  EXPECT_EQ(processor.popQueuedCommand(), "");
  EXPECT_FALSE(processor.hasQueuedCommands());
}

TEST_F(ScriptTest, ExecWithTheWrongWordCountRepliesItsUsage) {
  const std::string usage = "Exec [filename]: Executes the commands stored in the specified file.\n";
  EXPECT_EQ(processor.executeNow("exec"), usage);
  EXPECT_EQ(processor.executeNow("EXEC a.cfg b.cfg"), usage);
  EXPECT_FALSE(processor.hasQueuedCommands());
}

TEST_F(ScriptTest, AScriptThatCannotBeReadIsNotFound) {
  qvtest::LogCapture log("e");
  files.write("text/dir/x.cfg", "probe x\n");
  files.write("text/locked.cfg", "probe locked\n");
  ::chmod((files.path() + "/text/locked.cfg").c_str(), 0);
  // The path with ".." leads to the x.cfg written above, so it is refused for its form and not
  // because the file is missing. The others are a missing file, a folder, an absolute path and a
  // name ending in a slash.
  std::vector<std::string> names = {"text/missing.cfg", "text/dir", "/etc/passwd", "text/../text/dir/x.cfg",
                                    "nodirectory.cfg/"};
  // Permissions do not hold back the super-user.
  if (::geteuid() != 0) names.push_back("text/locked.cfg");
  for (const std::string& name : names) {
    EXPECT_EQ(processor.executeNow("exec " + name), "File not found: " + name + ".\n") << name;
    // Also at the default level, where the console's answers are not logged.
    EXPECT_TRUE(log.contains("exec: File not found: " + name + ".\n")) << name;
  }
  EXPECT_FALSE(processor.hasQueuedCommands());
  EXPECT_TRUE(probe.runs().empty());
}

TEST_F(ScriptTest, AnOverlongLineIsReportedAndSkippedWhole) {
  qvtest::LogCapture log("e");
  // "probe " takes 6 characters, so with the limit of 255 this line has 249 a's and just fits,
  // while justOver has 250 c's and is 256 long.
  const std::string longest = "probe " + std::string(ExecCommand::kMaxLineLength - 6, 'a');
  const std::string tooLong = "probe " + std::string(300 - 6, 'b');
  const std::string justOver = "probe " + std::string(ExecCommand::kMaxLineLength - 5, 'c');
  // The carriage return after the longest line does not count toward the limit. The last line has
  // no newline, so skipping must also stop at the end of the file.
  files.write("text/long.cfg", "probe 1\n" + tooLong + "\n" + longest + "\r\n" + justOver + "\nprobe 2\n" + tooLong);
  processor.queueCommand("exec text/long.cfg");
  // No reply also means that no leftover ran as a command: cut at 255, a line of 300 would leave
  // 45 b's, an unknown word.
  EXPECT_TRUE(runQueue(processor).empty());
  ASSERT_EQ(probe.tags().size(), 3u);
  EXPECT_EQ(probe.tags()[0], "1");
  EXPECT_EQ(probe.tags()[1], std::string(ExecCommand::kMaxLineLength - 6, 'a'));
  EXPECT_EQ(probe.tags()[2], "2");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "ExecCommand::executeArgs(text/long.cfg): line 2 is longer than 255 characters, skipped",
                             "ExecCommand::executeArgs(text/long.cfg): line 4 is longer than 255 characters, skipped",
                             "ExecCommand::executeArgs(text/long.cfg): line 6 is longer than 255 characters, skipped",
                         }));
}

TEST_F(ScriptTest, ALineWithANulByteIsRefusedAndTheNextLineRuns) {
  qvtest::LogCapture log("e");
  const std::string script("probe 1\nrem x\0y\nprobe 2\nprobe a\0b\r\nprobe 3\n\0", 44);
  files.write("text/nul.cfg", script);
  processor.queueCommand("exec text/nul.cfg");
  EXPECT_TRUE(runQueue(processor).empty());
  EXPECT_EQ(probe.tags(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "ExecCommand::executeArgs(text/nul.cfg): line 2 holds a NUL byte, skipped",
                             "ExecCommand::executeArgs(text/nul.cfg): line 4 holds a NUL byte, skipped",
                             "ExecCommand::executeArgs(text/nul.cfg): line 6 holds a NUL byte, skipped",
                         }));
}

TEST_F(ScriptTest, AReaderThatNeverSaysEndStillStops) {
  // A reader whose end test never answers true and whose reads give nothing.
  class Stuck : public GameFileReader {
  public:
    bool eof() override { return false; }
    // With an end test that stays false, this failed read is the only sign on which exec can stop.
    int getline(char*, int) override { return -1; }
    std::istream* getStream() override { return nullptr; }
    void close() override {}
  };
  class StuckOpener : public GameFileOpener {
  public:
    std::unique_ptr<GameFileReader> open(const std::string&) override { return std::make_unique<Stuck>(); }
  };
  StuckOpener opener;
  // The opener lives on the stack, so the old one must be back before the test returns. An ASSERT
  // between the two calls could return early and leave a dangling pointer installed.
  GameFileOpener* const saved = GameFileOpener::install(&opener);
  EXPECT_EQ(processor.executeNow("exec text/stuck.cfg"), "");
  GameFileOpener::install(saved);
  EXPECT_EQ(processor.popQueuedCommand(), "");
  EXPECT_FALSE(processor.hasQueuedCommands());
}

TEST_F(ScriptTest, AScriptThatRunsItselfStopsAtTheDepthLimit) {
  qvtest::LogCapture log("e");
  // Each run pushes the script again above its own waiting probe line, until 64 queues are stacked
  // and the next exec is refused. The queues then unwind, each running its probe x once: 64 runs
  // and one refusal.
  files.write("text/self.cfg", "exec text/self.cfg\nprobe x\n");
  processor.queueCommand("exec text/self.cfg");
  std::vector<std::string> replies = runQueue(processor);
  EXPECT_FALSE(processor.hasQueuedCommands());
  EXPECT_EQ(replies, (std::vector<std::string>{"Scripts nested too deeply: text/self.cfg not run.\n"}));
  EXPECT_EQ(probe.runs().size(), ExecCommand::kMaxScriptDepth);
  EXPECT_EQ(log.text(), "ExecCommand::executeArgs(text/self.cfg): scripts nested more than 64 deep, not run\n");
}
