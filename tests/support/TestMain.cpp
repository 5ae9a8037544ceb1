// The main of every test executable: before each test it makes a private
// HOME with its preferences directory and points the error log there; an
// assertion that no AssertRecorder expects fails the running test.

#include "support/TestHome.h"
#include "util/ErrorLog.h"
#include "util/linux/vesk_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace qvtest {
void beginTestHome(const std::string& home, const std::string& prefs);
void endTestHome();
}  // namespace qvtest

namespace {

std::string gArgv0;

void unexpectedAssertion(const char* file, int line, const std::string& condition) {
  ADD_FAILURE_AT(file ? file : "?", line) << "assertion fired: " << condition;
}

class TestHomeListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    std::string home = qvtest::makeTempDir("qvhome");
    setenv("HOME", home.c_str(), 1);
    vesk_initpaths(gArgv0.c_str());
    qvtest::beginTestHome(home, vesk_getprefsdir());
    ErrorLog::setIndent("");
    ErrorLog::setFilter("e");
    ErrorLog::setSuspendFunction(&unexpectedAssertion);
    ErrorLog::setErrorHook(&ErrorLog::defaultErrorHook);
    ErrorLog::setLogDirectory(vesk_getprefsdir());
  }
  void OnTestEnd(const testing::TestInfo&) override {
    ErrorLog::setLogDirectory(".");  // back to /dev/null until the next test
    qvtest::endTestHome();
  }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  gArgv0 = argv[0];
  vesk_setproduct("quintaver", "test", "Quintaver");
  testing::UnitTest::GetInstance()->listeners().Append(new TestHomeListener);
  return RUN_ALL_TESTS();
}
