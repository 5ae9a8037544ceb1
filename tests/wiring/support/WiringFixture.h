#ifndef QV_TESTS_WIRING_SUPPORT_WIRINGFIXTURE_H
#define QV_TESTS_WIRING_SUPPORT_WIRINGFIXTURE_H

#include "support/GameFileFolder.h"
#include "support/LogCapture.h"
#include "template/Kintrovash.h"
#include "wiring/support/PrintedList.h"
#include "wiring/support/PrototypeTable.h"

#include <gtest/gtest.h>

#include <string>

namespace qvtest {

// The catalogue texts the wiring's descriptions use, as the fixture's
// message catalogue holds them.
extern const char* const kWiringMessages;

// What a wiring test starts from: an empty catalogue of prototypes of its
// own, the fixture message catalogue loaded, and the error log's errors,
// warnings and information captured.
class WiringTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // The log lines that hold the fragment.
  int logCount(const std::string& fragment) const;

  PrototypeTable mCatalog;
  GameFileFolder mFiles;
  LogCapture mLog{"ewi"};
};

}  // namespace qvtest

#endif
