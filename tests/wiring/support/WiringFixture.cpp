/*
 * Gives wiring tests a known set of message texts: the process-wide catalogue is emptied, loaded
 * from a small file, and emptied again afterwards.
 */
#include "wiring/support/WiringFixture.h"

#include "util/MessageCatalogue.h"
#include "util/XMsg.h"

namespace qvtest {

const char* const kWiringMessages =
    "PROP_DESC_NUM=%name%: %value%\n"
    "PROP_DESC_STR=%name%: '%value%'\n"
    "COMP_DESC=[%name%]\n"
    "COMP_DESC_ADDPROP=%prev% %prop%;\n";

void WiringTest::SetUp() {
  MessageCatalogue::process().clear();
  mFiles.write("text/english.txt", kWiringMessages);
  ASSERT_TRUE(XMsg::loadMessages());
}

void WiringTest::TearDown() {
  MessageCatalogue::process().clear();
}

int WiringTest::logCount(const std::string& fragment) const {
  int count = 0;
  for (const std::string& line : mLog.lines()) {
    // A line holding the fragment twice counts once.
    if (line.find(fragment) != std::string::npos) ++count;
  }
  return count;
}

}  // namespace qvtest
