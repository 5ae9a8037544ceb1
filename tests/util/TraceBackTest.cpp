// Compiled alone: it checks the file name its own assertion reports, which a batch spells through the batch's folder.
#include "support/AssertHooks.h"
#include "support/LogCapture.h"
#include "util/Assert.h"
#include "util/PlumtrexException.h"
#include "util/TraceBack.h"

#include <gtest/gtest.h>

#include <sstream>

// A CallTrace is live from its declaration to the end of its block, so the braces here decide
// which records a print can see.
TEST(TraceBack, RecordsPrintInnermostFirstAndPopWithTheirBlocks) {
  CallTrace a("outer", "a.cpp", 1);
  std::ostringstream both;
  {
    CallTrace b("middle", "b.cpp", 2);
    {
      CallTrace c("getType", "c.cpp", 83);
      // All three records are live, so the walk runs from the newest to the oldest: c, then b,
      // then a.
      TraceBack::printStack(both);
    }
  }
  EXPECT_EQ(both.str(),
            "in getType in file c.cpp at line 83\n"
            "in middle in file b.cpp at line 2\n"
            "in outer in file a.cpp at line 1\n");
  // Both inner blocks have ended, so a record that failed to pop would show up as an extra line.
  std::ostringstream one;
  TraceBack::printStack(one);
  EXPECT_EQ(one.str(), "in outer in file a.cpp at line 1\n");
}

TEST(TraceBack, RecordsPopWhenAnExceptionPasses) {
  // The comparison is with the earlier head, not with null, so the test also holds when a record
  // is already live.
  const TraceBack* before = TraceBack::innermost();
  try {
    CallTrace t("thrower", "t.cpp", 5);
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(TraceBack::innermost(), before);
}

TEST(Suspend, ReportWithoutFileOrLine) {
  qvtest::LogCapture log("e");
  qvtest::AssertRecorder hooks;
  ErrorLog::suspend(nullptr, 0, "x > 0");
  EXPECT_EQ(log.text(), "Assert failed\nCondition: x > 0\n");
  ASSERT_EQ(hooks.count(), 1u);
  EXPECT_EQ(hooks.assertions()[0].condition, "x > 0");
}

TEST(Suspend, ReportListsTheTraceStackUnderLetterE) {
  qvtest::LogCapture log("e");
  qvtest::AssertRecorder hooks;
  CallTrace t("load", "f.cpp", 9);
  ErrorLog::setIndent("I: ");
  ErrorLog::suspend("file.cpp", 12, "ok");
  // The indent stays until it is set again, so it is emptied before the second report, which
  // expects no prefix. It goes before the first line only, not before the condition or the trace.
  ErrorLog::setIndent("");
  EXPECT_EQ(log.text(), "I: Assert failed in file file.cpp at line 12\nCondition: ok\nin load in file f.cpp at line 9\n");
  EXPECT_EQ(hooks.errors().size(), 1u);

  log.clear();
  hooks.clear();
  // This filter leaves out the trace lines and the recorded errors, while the assertion itself is
  // still logged and counted.
  ErrorLog::setFilter("");
  ErrorLog::suspend("file.cpp", 12, "ok");
  EXPECT_EQ(log.text(), "Assert failed in file file.cpp at line 12\nCondition: ok\n");
  EXPECT_TRUE(hooks.errors().empty());
  EXPECT_EQ(hooks.count(), 1u);
}

namespace {
int gNestedCalls = 0;
// Asserts from inside the suspend function. Without a guard in ErrorLog::suspend the two would
// call each other without end; the counter shows that the function is entered once.
void nestingSuspend(const char*, int, const std::string&) {
  ++gNestedCalls;
  ErrorLog::suspend("inner.cpp", 2, "nested");
}
}  // namespace

TEST(Suspend, AnAssertionInsideTheSuspendFunctionIsReportedOnce) {
  qvtest::LogCapture log("e");
  ErrorLog::SuspendFunc saved = ErrorLog::getSuspendFunction();
  ErrorLog::setSuspendFunction(&nestingSuspend);
  gNestedCalls = 0;
  ErrorLog::suspend("outer.cpp", 1, "first");
  // Put back before the checks, so that later tests don't run with the nesting function installed.
  ErrorLog::setSuspendFunction(saved);
  EXPECT_EQ(gNestedCalls, 1);
  EXPECT_TRUE(log.contains("Condition: nested\n"));
}

TEST(Suspend, WithoutSuspendFunctionSaysSo) {
  qvtest::LogCapture log("e");
  ErrorLog::SuspendFunc saved = ErrorLog::getSuspendFunction();
  ErrorLog::setSuspendFunction(nullptr);
  ErrorLog::suspend(nullptr, 0, "c");
  ErrorLog::setSuspendFunction(saved);
  EXPECT_TRUE(log.contains("ErrorLog::suspend: Warning: suspend called with no valid suspendFuncPtr.\n"));
}

TEST(Suspend, AssertMacroPassesTheConditionText) {
  qvtest::AssertRecorder hooks;
  int x = 0;
  // With x at 0 this condition fails and is recorded, while the next one holds and adds nothing,
  // hence a count of 1.
  QV_ASSERT(x == 1);
  QV_ASSERT(x == 0);
  ASSERT_EQ(hooks.count(), 1u);
  EXPECT_EQ(hooks.assertions()[0].condition, "x == 1");
  // Named within the source tree, whatever folder the build ran in.
  EXPECT_EQ(hooks.assertions()[0].file, "tests/util/TraceBackTest.cpp");
}

TEST(PlumtrexException, MessageNamesThePlace) {
  VmDivideByZero e("F.cpp", 235, "Integer divide by zero");
  EXPECT_STREQ(e.getMessage(), "File: F.cpp Line: 235 'Integer divide by zero'");
  VmUnderflow empty("F.cpp", 1, "");
  EXPECT_STREQ(empty.getMessage(), "File: F.cpp Line: 1 ''");
  std::string copied;
  {
    // The copy is destroyed before the comparison, so the message of e must outlive it.
    VmDivideByZero copy(e);
    copied = copy.getMessage();
  }
  EXPECT_EQ(copied, e.getMessage());
}

TEST(PlumtrexException, FamilyCatchesItsMembers) {
  // Gives true only for types derived from VmException. The catch-all turns other types into false
  // instead of letting them end the test.
  auto caughtAsVm = [](auto thrower) {
    try {
      thrower();
    } catch (const VmException&) {
      return true;
    } catch (...) {
    }
    return false;
  };
  EXPECT_TRUE(caughtAsVm([] { throw VmInternalError("f", 1, "x"); }));
  EXPECT_TRUE(caughtAsVm([] { throw VmInvalidType("f", 1, "x"); }));
  EXPECT_TRUE(caughtAsVm([] { throw VmDivideByZero("f", 1, "x"); }));
  EXPECT_TRUE(caughtAsVm([] { throw VmUnderflow("f", 1, "x"); }));
  EXPECT_FALSE(caughtAsVm([] { throw ObjectIDException("f", 1, "x"); }));
  try {
    throw ObjectIDException("f", 1, "ObjectPool: GetVisible(3) failed.");
  } catch (const PlumtrexException& e) {
    EXPECT_STREQ(e.getMessage(), "File: f Line: 1 'ObjectPool: GetVisible(3) failed.'");
  }
}

TEST(PlumtrexException, ThrowFormLogsTheTraceStackFirst) {
  qvtest::LogCapture log("e");
  CallTrace t("run", "vm.cpp", 3);
  // The trace is written before the throw, and the exception's own text stays out of the log.
  EXPECT_THROW(QV_THROW(VmUnderflow, "Stack underflow"), VmUnderflow);
  EXPECT_EQ(log.text(), "in run in file vm.cpp at line 3\n");
}
