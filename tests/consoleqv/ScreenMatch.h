#ifndef QV_TESTS_CONSOLEQV_SCREENMATCH_H
#define QV_TESTS_CONSOLEQV_SCREENMATCH_H

#include "match/MatchMaker.h"
#include "match/MatchSetup.h"
#include "match/UserRecord.h"

#include <limits>
#include <string>

namespace qvtest {

// Match setup as start-up installs it, over the real user records (in the
// test's own preferences directory) and the real match maker; both are
// made fresh for the test and dropped with it, before its preferences
// directory goes.
struct ScreenMatch {
  ScreenMatch() { installMatchSetup(); }
  ~ScreenMatch() {
    uninstallMatchSetup();
    MatchMaker::destroyInstance();
    UserRecord::destroyInstance();
  }
  ScreenMatch(const ScreenMatch&) = delete;
  ScreenMatch& operator=(const ScreenMatch&) = delete;

  static UserRecord& users() { return *UserRecord::getInstance(); }
  static MatchMaker& maker() { return *MatchMaker::getInstance(); }
  // The logged-in user's float record; NaN where there is none.
  static float floatRecord(const std::string& key) {
    float value = std::numeric_limits<float>::quiet_NaN();
    users().getFloatRecord(key, value);
    return value;
  }
};

}  // namespace qvtest

#endif
