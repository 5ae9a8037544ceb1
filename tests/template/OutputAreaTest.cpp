/*
 * Checks how written values reach the output through numbered areas. Complete lines of area 0 go
 * straight to the stream, while other areas collect in buffer files under TMPDIR until flushAreas
 * copies them in ascending order. The fixture gives every test a TMPDIR of its own and checks at
 * the end that no buffer file remains. Most tests select an area, write, and call finish(), which
 * flushes first and runs the cleanups second. Others build instruction chains with
 * TemplateCodeBuilder, or use up the file handles to force buffers to close.
 */
#include "TemplateTest.h"

#include "support/TestHome.h"
#include "template/ListBuilder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

using kint::Object;
using kint::Op;
using kint::Ref;
using qvtest::TemplateCodeBuilder;

namespace {

// Selects the area whose number is on top of the stack; pushes the number
// of the area that was current (what the output built-in does).
void selectAreaHandler() {
  Ref number = kint::popval();
  kint::push(kint::makeInteger(kint::selectArea(kint::toInteger(number.get()))));
}

size_t filesIn(const std::string& directory) {
  size_t count = 0;
  if (DIR* dir = opendir(directory.c_str())) {
    while (dirent* entry = readdir(dir)) {
      // Skips "." and "..", along with hidden names. A directory that cannot be opened counts as
      // 0.
      if (entry->d_name[0] != '.') ++count;
    }
    closedir(dir);
  }
  return count;
}

// Declared ahead because the fixture names the function as a friend, which lets it clear the
// protected mOut.
class OutputAreaTest;
void warmUpStreams(OutputAreaTest& test);

class OutputAreaTest : public qvtest::TemplateTest {
protected:
  void SetUp() override {
    TemplateTest::SetUp();
    const char* saved = std::getenv("TMPDIR");
    // Copied into a string at once, since the pointer from getenv may become invalid at the setenv
    // below. mHadTmpdir keeps an unset variable apart from an empty one.
    mSavedTmpdir = saved != nullptr ? saved : "";
    mHadTmpdir = saved != nullptr;
    mTmpdir = qvtest::makeTempDir("qvareas");
    setenv("TMPDIR", mTmpdir.c_str(), 1);
  }
  void TearDown() override {
    // The base class tears down first, so files are counted after its work and while mTmpdir is
    // still known.
    TemplateTest::TearDown();
    EXPECT_EQ(filesIn(mTmpdir), 0u) << "buffer files left behind";
    if (mHadTmpdir) {
      setenv("TMPDIR", mSavedTmpdir.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

  void write(const std::string& text) {
    Ref value(kint::makeString(text.size(), text.data()));
    kint::writeValue(value.get());
  }
  void writeTo(int32_t area, const std::string& text) {
    kint::selectArea(area);
    write(text);
  }
  // Flushes and cleans up as the end of a successful run does.
  std::string finish() {
    // The flush must come before the cleanups, which drop the areas together with text not yet
    // copied.
    kint::flushAreas();
    kint::Cleanup<kint::kRunCleanups>::runAll();
    return out();
  }
  template <typename F>
  std::string executeErrorOf(F f) {
    // Earlier messages are dropped so that the returned text is that of f alone.
    mErr.str("");
    kint::CatchPoint catchPoint;
    try {
      f();
      ADD_FAILURE() << "no error";
    } catch (const kint::ErrorUnwind&) {
      EXPECT_EQ(catchPoint.errorCode(), kint::kExecuteErrorCode);
    }
    return err();
  }
  TemplateCodeBuilder& select(TemplateCodeBuilder& code, int32_t area) {
    kint::emitBuiltinCall(code.pushInt(area).tail(), code.position(), &selectAreaHandler);
    // The handler pushes the number of the previous area; discarding it leaves the stack as it
    // was.
    return code.op(Op::DISCARD);
  }

  friend void warmUpStreams(OutputAreaTest& test);
  std::string mTmpdir;
  std::string mSavedTmpdir;
  bool mHadTmpdir = false;
};

TEST_F(OutputAreaTest, AreasAreCopiedInAscendingOrderAfterAreaZero) {
  // -1 means that no area was current. Each later call returns the number selected before it.
  EXPECT_EQ(kint::selectArea(2), -1);
  write("b\n");
  EXPECT_EQ(kint::selectArea(1), 2);
  write("a\n");
  EXPECT_EQ(kint::selectArea(0), 1);
  write("text\n");
  EXPECT_EQ(out(), "text\n");  // area 0 goes straight to the output
  // Areas 1 and 2 have a buffer file each; area 0 has none.
  EXPECT_EQ(filesIn(mTmpdir), 2u);
  EXPECT_EQ(kint::selectArea(-1), 0);
  EXPECT_EQ(kint::areaCount(), 3u);
  EXPECT_EQ(finish(), "text\na\nb\n");
}

TEST_F(OutputAreaTest, ANegativeAreaComesBeforeAreaZerosLastPartialLine) {
  writeTo(0, "full line\npartial");
  writeTo(-2, "negative\n");
  writeTo(5, "five");
  // "full line" is already out when the flush begins. Area -2 follows, then the held "partial",
  // then area 5, with no line end added between the last two.
  EXPECT_EQ(finish(), "full line\nnegative\npartialfive");
}

TEST_F(OutputAreaTest, TheFirstWriteSelectsAreaZero) {
  // Selecting -1 creates no area, and the write that follows goes to area 0.
  EXPECT_EQ(kint::selectArea(-1), -1);
  EXPECT_EQ(kint::areaCount(), 0u);
  write("x");
  EXPECT_EQ(kint::selectArea(-1), 0);
  EXPECT_EQ(out(), "");  // a partial line waits for the end of the run
  EXPECT_EQ(finish(), "x");
}

TEST_F(OutputAreaTest, ConditionalLineEnds) {
  Object* ceol = kint::conditionalEol();
  kint::writeValue(ceol);  // at the very start: nothing
  write("abc\n");
  kint::writeValue(ceol);  // already at a line start: nothing
  write("def");
  kint::writeValue(ceol);  // ends the line
  write("a\rb\n");         // a carriage return inside a string ends the line
  write("\r\ry\n");        // ... unless the line has just ended
  write("z\n");
  Ref five(kint::makeInteger(5));
  kint::writeValue(five.get());  // integers leave the last character alone
  // The last character on record is still the \n of "z\n", because the integer did not change it.
  // This conditional end therefore adds nothing, and the output stops at 5.
  kint::writeValue(ceol);
  EXPECT_EQ(finish(), "abc\ndef\na\nb\ny\nz\n5");
}

TEST_F(OutputAreaTest, EveryRunStartsAtTheBeginningOfALine) {
  TemplateCodeBuilder first;
  first.genText("no line end");
  EXPECT_EQ(run(first), 0);
  mOut.str("");
  TemplateCodeBuilder second;
  // If the state of the first run were kept, this line end would act and the output would be
  // "\nsecond".
  second.gen(kint::conditionalEol()).genText("second");
  EXPECT_EQ(run(second), 0);
  EXPECT_EQ(out(), "second");
}

TEST_F(OutputAreaTest, OutputFormOfValues) {
  kint::ListBuilder inner;
  inner.appendNamed(kint::makeRange(kint::makeInteger(1), kint::makeInteger(2)), "r");
  // A range with a nil lower bound is written as its upper bound alone, here 3.
  inner.appendNamed(kint::makeRange(nullptr, kint::makeInteger(3)), nullptr);
  Ref innerList = inner.take();
  kint::ListBuilder outer;
  outer.appendNamed(kint::makeInteger(1), "a");
  outer.appendNamed(kint::makeInteger(2), nullptr);
  outer.appendNamed(innerList.get(), "in");
  outer.appendNamed(nullptr, "none");
  Ref list = outer.take();
  kint::writeValue(list.get());
  Ref label(kint::makeSymbol("here", kint::SymbolLabel));
  kint::writeValue(label.get());
  Ref variable(kint::makeSymbol("v", kint::SymbolVariable));
  kint::assignVariable(variable.get(), list.get());
  TemplateCodeBuilder code;
  code.push(variable.get()).op(Op::GEN);  // GEN of a list writes its values one after another
  kint::runChain(code.chain());
  // writeValue gives the whole list with tags and parentheses. GEN then drops the outer tags and
  // writes 1, 2, the inner list in its full form, and nothing for the nil term.
  EXPECT_EQ(finish(), "(a => 1, 2, in => (r => 1 .. 2, 3), none => )<<bad object (7,5)>>12(r => 1 .. 2, 3)");
}

TEST_F(OutputAreaTest, ABreaklineFunctionReceivesEveryCompleteLine) {
  // breakline(line): write "<" & line & ">" past the line handling.
  struct Host : kint::TemplateHost {
    void enterTemplate(const char*) override {}
    Object* currentBreakline() override { return breakline; }
    void writePosition(std::ostream&) override {}
    Object* breakline = nullptr;
  } host;
  qvtest::TemplateFunction breakline("breakline", {{"line", nullptr}}, {});
  kint::Handler writeBracketed = [] {
    // GET_ARGLIST has pushed the argument list; the line is the value of its first cell.
    Ref arguments = kint::popval();
    char buffer[kint::kTextBufferSize];
    size_t length = 0;
    const char* text = kint::toText(arguments.get()->mB.mObject, &length, buffer);
    kint::writeRaw(1, "<");
    kint::writeRaw(length, text);
    kint::writeRaw(1, ">");
    // The nil is the function's result. Without it RETURN would have nothing to give back, and the
    // stack check at the end covers the balance.
    kint::push(nullptr);
  };
  kint::emitBuiltinCall(breakline.code().op(Op::GET_ARGLIST).tail(), breakline.code().position(), writeBracketed);
  breakline.code().op(Op::RETURN);
  host.breakline = breakline.symbol();
  kint::TemplateHost::install(&host);
  write("one\ntwo\nthr");
  // "thr" and "ee\n" come in two writes but reach the function as one line, with its \n included.
  // "last" never ends, so finish() writes it without the brackets.
  write("ee\nlast");
  EXPECT_EQ(finish(), "<one\n><two\n><three\n>last");
  EXPECT_FALSE(kint::stackHasValues());
}

TEST_F(OutputAreaTest, AFailedRunLeavesNoAreasAndNoBufferFiles) {
  TemplateCodeBuilder code;
  select(code, 3).genText("buffered\n");
  select(code, 0).genText("direct\n");
  // The division fails at run time, after both writes: area 3 is lost with its buffer file, while
  // the line of area 0 is already out.
  code.pushInt(1).pushInt(0).op(Op::DIVIDE);
  EXPECT_EQ(run(code), -1);
  EXPECT_EQ(out(), "direct\n");
  EXPECT_EQ(kint::areaCount(), 0u);
  EXPECT_EQ(filesIn(mTmpdir), 0u);
}

TEST_F(OutputAreaTest, AFullOutputStreamIsAnExecuteError) {
  // Area 1 goes to a buffer file, so the broken stream shows up at the flush; area 0 meets it at
  // the write itself.
  writeTo(1, "kept\n");
  mOut.setstate(std::ios::badbit);
  EXPECT_EQ(executeErrorOf([] { kint::flushAreas(); }), "kINTrOVASH execute error: output file is full\n");
  kint::Cleanup<kint::kRunCleanups>::runAll();
  EXPECT_EQ(executeErrorOf([this] { writeTo(0, "line\n"); }),
            "kINTrOVASH execute error: area 0 buffer file is full\n");
  kint::Cleanup<kint::kRunCleanups>::runAll();
  // Resets the error bits of the stream, not its text.
  mOut.clear();
}

TEST_F(OutputAreaTest, BufferFilesOpenInATemporaryDirectoryThatExists) {
  // The directory is never created, so opening a buffer file in it must fail.
  setenv("TMPDIR", (mTmpdir + "/missing").c_str(), 1);
  EXPECT_EQ(executeErrorOf([this] { writeTo(4, "x\n"); }),
            "kINTrOVASH execute error: cannot open buffer file for area 4\n");
  setenv("TMPDIR", mTmpdir.c_str(), 1);
}

// Takes the process to its limit of open files, leaving exactly `spare`
// descriptors free, for as long as it lives.
class FileLimit {
public:
  explicit FileLimit(int spare) {
    getrlimit(RLIMIT_NOFILE, &mSaved);
    int highest = 0;
    for (int fd = 0; fd < 1024; ++fd) {
      if (fcntl(fd, F_GETFD) != -1) highest = fd;
    }
    rlimit lowered = mSaved;
    // The limit is one above the highest number allowed. With 10 as the highest open descriptor it
    // becomes 26, so a few opens of /dev/null, gaps below 10 included, use up the rest.
    lowered.rlim_cur = static_cast<rlim_t>(highest + 16);
    setrlimit(RLIMIT_NOFILE, &lowered);
    for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;) mHeld.push_back(fd);
    // Closing the last ones opened frees exactly the handles the test wants to spare.
    for (int i = 0; i < spare && !mHeld.empty(); ++i) {
      close(mHeld.back());
      mHeld.pop_back();
    }
  }
  ~FileLimit() {
    for (int fd : mHeld) close(fd);
    // Possible without privileges because only the soft limit was lowered.
    setrlimit(RLIMIT_NOFILE, &mSaved);
  }
  // A copy would close the same descriptors twice.
  FileLimit(const FileLimit&) = delete;
  FileLimit& operator=(const FileLimit&) = delete;

private:
  rlimit mSaved;
  std::vector<int> mHeld;
};

// The sanitizers check the type of a stream object through a pipe the first
// time they meet it, which needs file handles of its own: one ordinary
// cycle of buffer files first lets them know every stream type used.
void warmUpStreams(OutputAreaTest& test) {
  for (int area = 1; area <= 2; ++area) {
    kint::selectArea(area);
    Ref text(kint::makeCString("warm\n"));
    kint::writeValue(text.get());
  }
  kint::flushAreas();
  kint::Cleanup<kint::kRunCleanups>::runAll();
  // Keeps the warm-up lines out of the output that the test compares.
  test.mOut.str("");
}

TEST_F(OutputAreaTest, MoreAreasThanFreeFileHandles) {
  warmUpStreams(*this);
  std::string expected;
  {
    // Six areas share two free handles, so buffer files must be closed and reopened between
    // rounds, each time continuing after the lines already there.
    FileLimit limit(2);
    for (int round = 0; round < 3; ++round) {
      for (int area = 1; area <= 6; ++area) writeTo(area, "area " + std::to_string(area) + " round " +
                                                              std::to_string(round) + "\n");
    }
    writeTo(0, "first\n");
    kint::flushAreas();
  }
  expected = "first\n";
  // Written round by round, the lines must come out area by area.
  for (int area = 1; area <= 6; ++area) {
    for (int round = 0; round < 3; ++round) {
      expected += "area " + std::to_string(area) + " round " + std::to_string(round) + "\n";
    }
  }
  // finish() flushes a second time, which must not repeat any text.
  EXPECT_EQ(finish(), expected);
}

TEST_F(OutputAreaTest, NoFileHandleAndNoAreaToCloseIsAnExecuteError) {
  warmUpStreams(*this);
  std::string message;
  {
    FileLimit limit(0);
    // The message is kept and compared outside the block, when file handles are available again.
    message = executeErrorOf([this] { writeTo(1, "x\n"); });
  }
  EXPECT_EQ(message, "kINTrOVASH execute error: too many files open; can't open buffer file for area 1\n");
}

TEST_F(OutputAreaTest, TargetGenCopiesTextLinesOfTheTemplateFile) {
  std::string longLine(150, 'L');
  // "one\r\n" takes 5 bytes and "two\n" takes 4, so offset 9 is the start of the long line. The
  // carriage return is not copied.
  qvtest::FakeTemplateFile file("t.mac", "one\r\ntwo\n" + longLine + "\nlast\n");
  auto copy = [&](int32_t count, long offset) {
    TemplateCodeBuilder code(&file);
    code.pushInt(count);
    kint::emitTargetGen(code.tail(), code.position(), offset);
    mOut.str("");
    mErr.str("");
    int result = run(code);
    return std::to_string(result) + ":" + out();
  };
  EXPECT_EQ(copy(2, 0), "0:one\ntwo\n");
  EXPECT_EQ(copy(1, 9), "0:" + longLine + "\n");  // one line of more than one chunk
  EXPECT_EQ(copy(0, 0), "0:");
  EXPECT_EQ(copy(-3, 0), "0:");
  // Nine lines are asked for and four exist: these are written before the error ends the run with
  // -1.
  EXPECT_EQ(copy(9, 0), "-1:one\ntwo\n" + longLine + "\nlast\n");
  EXPECT_EQ(err(),
            "kINTrOVASH execute error: TARGET GEN error reading lines\n"
            "    in template \"t.mac\" at line 1\n"
            "kINTrOVASH error:  Code generation aborted.\n");
  EXPECT_EQ(copy(1, 9999), "-1:");
  EXPECT_EQ(err().substr(0, err().find('\n')), "kINTrOVASH execute error: TARGET GEN error locating target-mode lines");
  TemplateCodeBuilder badCount(&file);
  // The count must be an integer record; the text "2" is refused although toInteger would convert
  // it.
  badCount.pushText("2");
  kint::emitTargetGen(badCount.tail(), badCount.position(), 0);
  mErr.str("");
  EXPECT_EQ(run(badCount), -1);
  EXPECT_EQ(err().substr(0, err().find('\n')),
            "kINTrOVASH execute error: bad TARGET GEN calling sequence:  need integer, not \"2\"");
}

}  // namespace
