/*
 * Exercises the error reporting of the template engine, from the formatting of a message to the
 * way an error travels. Compile and execute errors write their text and then throw ErrorUnwind to
 * the innermost unused CatchPoint, which holds the error code; with none left, a KintError is
 * thrown instead. Catch points are shared state that nests with the C++ scopes, so each one is
 * declared ahead of the try block it serves. The texts are checked together at the end of a test,
 * in the order they were written.
 */
#include "TemplateTest.h"

#include "template/ErrorReport.h"
#include "template/KintError.h"
#include "template/ListBuilder.h"

#include <climits>
#include <sstream>

using kint::Object;
using kint::Ref;

namespace {

class ErrorReportTest : public qvtest::TemplateTest {};

// Supplies a fixed source position, so that the expected messages can be written out in full.
class PositionHost : public kint::TemplateHost {
public:
  void enterTemplate(const char*) override {}
  Object* currentBreakline() override { return nullptr; }
  void writePosition(std::ostream& stream) override { stream << " in file t.mac at line 4 (around column 9)"; }
};

// Formats with up to two arguments and returns the text; the length that formatMessage reports
// goes to count when it is given.
std::string formatted(const char* format, const kint::FormatArg& a = kint::FormatArg(),
                      const kint::FormatArg& b = kint::FormatArg(), int* count = nullptr) {
  std::ostringstream out;
  const kint::FormatArg args[] = {a, b};
  // Arguments left at their default have the type Missing and are not passed on. For "%d and %d"
  // with only 1 the list therefore has one entry, and the second conversion prints "<?>".
  size_t given = b.type() != kint::FormatArg::Type::Missing ? 2 : (a.type() != kint::FormatArg::Type::Missing ? 1 : 0);
  int written = kint::formatMessage(out, format, kint::FormatArgs{args, given});
  if (count != nullptr) *count = written;
  return out.str();
}

TEST_F(ErrorReportTest, ConversionsTakeTheirOwnTypedArguments) {
  kint::ListBuilder list;
  list.appendNamed(kint::makeInteger(1), "a");
  list.appendNamed(kint::makeInteger(2), nullptr);
  Ref value = list.take();
  int count = 0;
  EXPECT_EQ(formatted("list %O then %d.", value.get(), 7, &count), "list (a => 1, 2) then 7.");
  // The number covers the whole text, the printed list included: 5 for "list ", 11 for the list
  // and 8 for the rest.
  EXPECT_EQ(count, 24);
  // The argument's own type decides how it prints. An int of -1 under %08lX stays at 32 bits and
  // gives eight F digits, while an unsigned long keeps all nine of its digits. A star takes its
  // width from an argument of its own. An argument of the wrong type prints "<?>", and a
  // conversion cut off by the end of the format is copied as it stands.
  struct Case {
    const char* format;
    kint::FormatArg a;
    kint::FormatArg b;
    const char* expected;
  } cases[] = {
      {"%-12.12s|", "a-very-long-file-name", {}, "a-very-long-|"},
      {"%5u|%02X", 42u, 10, "   42|0A"},
      {"%08lX", -1, {}, "FFFFFFFF"},
      {"%lX", static_cast<unsigned long>(0x123456789ul), {}, "123456789"},
      {"%ld %d", INT_MIN, static_cast<unsigned char>(200), "-2147483648 200"},
      {"%*d|", 6, 42, "    42|"},
      {"%c%c", 'o', 'k', "ok"},
      {"100%% of %s", "it", {}, "100% of it"},
      {"%.2f %g", 2.0 / 3.0, 2e6, "0.67 2e+06"},
      {"%d and %d", 1, {}, "1 and <?>"},
      {"%d", "text", {}, "<?>"},
      {"%O", 5, {}, "<?>"},
      {"%O|%O", nullptr, {}, "nil|<?>"},
      {"trailing %", {}, {}, "trailing %"},
      {"%5", {}, {}, "%5"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatted(c.format, c.a, c.b), c.expected) << c.format;
  std::string huge(1000, 'x');
  // A single %s is cut to 499 characters, while the 300 characters of plain format text below come
  // through whole.
  EXPECT_EQ(formatted("%s", huge.c_str()).size(), 499u);
  std::string longLiteral(300, 'y');
  EXPECT_EQ(formatted(longLiteral.c_str()), longLiteral);
}

TEST_F(ErrorReportTest, FatalErrorsAndWarnings) {
  // A message that starts with a colon or a blank follows the word "error" directly; other
  // messages get a colon and two blanks in front. The first three expected lines show each case.
  EXPECT_THROW(kint::error(": get_list passed bad cdr"), kint::KintError);
  EXPECT_THROW(kint::error(" trying to allocate %u-byte %s block", 16u, "OBJECT"), kint::KintError);
  EXPECT_THROW(kint::error("Code generation aborted."), kint::KintError);
  // A warning uses the same heading style but returns to its caller.
  kint::reportWarning("Template file %s is already in use, recursion not allowed.", "a.mac");
  EXPECT_EQ(err(),
            "kINTrOVASH error: get_list passed bad cdr\n"
            "kINTrOVASH error trying to allocate 16-byte OBJECT block\n"
            "kINTrOVASH error:  Code generation aborted.\n"
            "kINTrOVASH warning:  Template file a.mac is already in use, recursion not allowed.\n");
}

TEST_F(ErrorReportTest, CompileMessagesCarryTheSourcePosition) {
  // This runs before a host is installed, which is why its position reads "at end of template
  // file". Moving it below the install call would change the expected text.
  kint::compileWarning("expecting \"%s\"; found \"%s\" instead", ";", "x");
  PositionHost host;
  kint::TemplateHost::install(&host);
  {
    kint::CatchPoint catchPoint;
    try {
      kint::compileError("invalid FOR control variable %s", "3");
    } catch (const kint::ErrorUnwind& unwind) {
      // The same code can be read from the exception, from the catch point and from
      // currentCatchCode, the last one while the catch point is still in scope.
      EXPECT_EQ(unwind.mCode, kint::kCompileErrorCode);
      EXPECT_EQ(catchPoint.errorCode(), kint::kCompileErrorCode);
      EXPECT_EQ(kint::currentCatchCode(), kint::kCompileErrorCode);
    }
  }
  EXPECT_EQ(err(),
            "kINTrOVASH compile warning at end of template file:\n"
            "    expecting \";\"; found \"x\" instead\n"
            "kINTrOVASH compile error in file t.mac at line 4 (around column 9):\n"
            "    invalid FOR control variable 3\n");
}

TEST_F(ErrorReportTest, ErrorsWithNoCatchPointBecomeFatal) {
  // No catch point exists in this test. The error first writes its own message, then a second one
  // saying that it was not intercepted, and both appear in the expected text.
  EXPECT_THROW(kint::executeError("attempted division by zero"), kint::KintError);
  EXPECT_THROW(kint::compileError("compile aborted"), kint::KintError);
  EXPECT_THROW(kint::raiseError(5), kint::KintError);
  // Code 0 means passing on a pending error; with none pending the call simply returns 0.
  EXPECT_EQ(kint::raiseError(0), 0);
  EXPECT_EQ(err(),
            "kINTrOVASH execute error: attempted division by zero\n"
            "kINTrOVASH error:  template execution error was not intercepted\n"
            "kINTrOVASH compile error at end of template file:\n"
            "    compile aborted\n"
            "kINTrOVASH error:  template compilation error was not intercepted\n"
            "kINTrOVASH error:  error code 5 was raised with no unused handlers\n");
}

TEST_F(ErrorReportTest, AnErrorPassesOutwardThroughEachHandler) {
  std::vector<std::string> seen;
  kint::CatchPoint outer;
  try {
    kint::CatchPoint inner;
    try {
      EXPECT_EQ(kint::raiseError(0), 0);  // nothing to pass on while armed
      kint::executeError("stack underflow in popo()!!");
    } catch (const kint::ErrorUnwind&) {
      ASSERT_EQ(inner.errorCode(), kint::kExecuteErrorCode);
      seen.push_back("inner");
      // Inside a handler, code 0 sends the pending error on to the next catch point outward. The
      // code is kept, so outer receives the execute error that inner saw.
      kint::raiseError(0);
    }
  } catch (const kint::ErrorUnwind& unwind) {
    ASSERT_EQ(outer.errorCode(), kint::kExecuteErrorCode);
    EXPECT_EQ(unwind.mCode, kint::kExecuteErrorCode);
    seen.push_back("outer");
    // With every catch point used up the error is fatal.
    EXPECT_THROW(kint::raiseError(0), kint::KintError);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"inner", "outer"}));
  // The object outer is still in scope here, but after it has been used and the error has turned
  // fatal it no longer counts as a catch point.
  EXPECT_FALSE(kint::hasCatchPoints());
}

TEST_F(ErrorReportTest, FatalErrorsRemoveTheCatchPointsTheyPass) {
  try {
    kint::CatchPoint first;
    kint::CatchPoint second;
    kint::error("fatal");
  } catch (const kint::KintError&) {
  }
  // Both catch points were inside the try block, so unwinding has destroyed them, and without any
  // the current code reads 0.
  EXPECT_FALSE(kint::hasCatchPoints());
  EXPECT_EQ(kint::currentCatchCode(), 0);
}

TEST_F(ErrorReportTest, StreamWriters) {
  std::ostringstream good;
  EXPECT_EQ(kint::writeText("abc", good), 3);
  // A count of -1 writes up to the terminator, whereas a count of 3 also writes a zero byte in the
  // middle. The expected string needs its explicit length of 9 for the same reason.
  EXPECT_EQ(kint::writeCounted("xyz", -1, good), 3);
  EXPECT_EQ(kint::writeCounted("a\0b", 3, good), 3);
  EXPECT_EQ(good.str(), std::string("abcxyza\0b", 9));
  std::ostringstream failed;
  failed.setstate(std::ios::badbit);
  // Success returns the number of characters written, and a stream in a failed state gives -1.
  EXPECT_EQ(kint::writeText("abc", failed), -1);
}

}  // namespace
