#ifndef QV_TESTS_MATCH_SETUP_MATCHSETUPFIXTURE_H
#define QV_TESTS_MATCH_SETUP_MATCHSETUPFIXTURE_H

#include "match/MatchMaker.h"
#include "match/UserRecord.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <string>

namespace qvtest {

// Match setup's singletons made fresh for each test and dropped after it,
// before the test's preferences directory goes.
class MatchSetupTest : public ::testing::Test {
protected:
  void TearDown() override {
    UserRecord::destroyInstance();
    MatchMaker::destroyInstance();
  }

  static UserRecord& users() { return *UserRecord::getInstance(); }
  static MatchMaker& match() { return *MatchMaker::getInstance(); }
  static std::string userFile(const std::string& name) { return prefsDir() + "/Users/" + name + ".usr"; }
  // Writes a user file before the records are first used.
  static void writeUserFile(const std::string& name, const std::string& text) {
    UserRecord::getInstance();
    ASSERT_TRUE(writeFile(userFile(name), text));
    UserRecord::destroyInstance();
  }
};

}  // namespace qvtest

#endif
