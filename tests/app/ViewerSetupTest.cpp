#include "app/GameState.h"
#include "app/ViewerSetup.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
void line(const char* text) { readSetupFile(text, std::strlen(text)); }
}  // namespace

TEST(ViewerSetup, SetupLines) {
  GameState::reset();
  qvtest::LogCapture log("w");
  line("rem the arena sky\n");
  line("rem\n");
  line("   \t \n");
  line("");
  EXPECT_EQ(log.text(), "");
  line("skybox sky1.cob sky2.cob\n");
  EXPECT_EQ(GameState::getSkyboxName(), "sky1.cob") << "only the first name is used";
  line("skybox\n");
  EXPECT_EQ(GameState::getSkyboxName(), "");
  line("Rem capital\n");
  line("remark\n");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Warn: Bogus command 'Rem' in setup file.",
                                                   "Warn: Bogus command 'remark' in setup file."}));
  GameState::reset();
}
