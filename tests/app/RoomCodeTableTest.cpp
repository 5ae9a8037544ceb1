/*
 * Loads room code files through RoomCodeTable and checks both lookups, code to model and model to
 * code, together with the lines written to the log. The tests share one pattern: file a text as a
 * game file, start a LogCapture, load, then compare. The log matters as much as the results,
 * because a failed lookup returns its own argument and shows itself only by a logged line. The
 * last test applies the same checks to the table in the data folder.
 */
#include "GameFiles.h"
#include "app/RoomCodeTable.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kWarning = "Warn: GameState::getRoomModelName: Ignoring invalid line in text/rooms-rules.txt: ";

}  // namespace

TEST(RoomCodeTable, FileRules) {
  // "LL " takes three characters, so code and model together fill the line limit exactly and
  // "tail" falls into the next part.
  const std::string longModel(RoomCodeTable::kMaxLineLength - 3, 'm');
  qvtest::fileGameFile("text/rooms-rules.txt",
                       "CO models/corridor.cob\n"
                       "\tBR models/bridge.cob \n"
                       "XX three words\n"
                       "\n"
                       "ONE\n"
                       "CO models/corridor2.cob\n"
                       "ZZ models/shared.cob\n"
                       "AB models/shared.cob\n"
                       "CR models/crlf.cob\r\n"
                       "LL " + longModel + "tail\n");
  qvtest::LogCapture log("ew");
  RoomCodeTable table;
  table.load("text/rooms-rules.txt");
  // The overlong line is read in two parts: its first 255 characters make a
  // valid line, its tail a line of one word.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{kWarning + "XX three words", kWarning, kWarning + "ONE",
                                                   kWarning + "tail"}));
  log.clear();

  struct Case {
    const char* code;
    std::string model;
  };
  const Case forward[] = {{"CO", "models/corridor2.cob"},
                          {"BR", "models/bridge.cob"},
                          {"ZZ", "models/shared.cob"},
                          {"CR", "models/crlf.cob"},
                          {"LL", longModel}};
  for (const Case& c : forward) EXPECT_EQ(table.getModelName(c.code), c.model) << c.code;
  // ZZ and AB name the same model, but the way back can give only one code, here AB. ZZ still
  // leads to the model above.
  const Case backward[] = {{"AB", "models/shared.cob"}, {"CR", "models/crlf.cob"}, {"BR", "models/bridge.cob"}};
  for (const Case& c : backward) EXPECT_EQ(table.getLetterCode(c.model), c.code) << c.model;
  // Seven valid lines leave six codes, CO, BR, ZZ, AB, CR and LL, because the second CO line
  // replaces the first.
  EXPECT_EQ(table.size(), 6u);
  EXPECT_EQ(log.text(), "");

  EXPECT_EQ(table.getModelName("co"), "co") << "codes match exactly";
  // Replacing CO also removes the way back from its old model, so this lookup fails and returns
  // its argument.
  EXPECT_EQ(table.getLetterCode("models/corridor.cob"), "models/corridor.cob") << "replaced by the later line";
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "GameState::getRoomModelName(co): Invalid room code, returning twoLetterCode as model name.",
                             "GameState::getRoomLetterCode(models/corridor.cob): Invalid model name, returning model "
                             "name as letter code.",
                         }));
}

TEST(RoomCodeTable, AMissingOrEmptyFileLeavesNoRooms) {
  qvtest::fileGameFile("text/rooms-empty.txt", "");
  qvtest::LogCapture log("ew");
  RoomCodeTable table;
  // A file that can't be found and a file without lines end in the same error, and neither adds an
  // entry to the table.
  table.load("text/rooms-none.txt");
  table.load("text/rooms-empty.txt");
  EXPECT_EQ(table.size(), 0u);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "GameState::getRoomModelName(): Error loading text/rooms-none.txt.  No rooms available!",
                             "GameState::getRoomModelName(): Error loading text/rooms-empty.txt.  No rooms available!",
                         }));
}

TEST(RoomCodeTable, TheGamesTableIsValidBothWays) {
  const std::string text = qvtest::readFile(qvtest::sourceDir() + "/data/text/RoomCodes.txt");
  ASSERT_FALSE(text.empty());
  qvtest::fileGameFile("text/rooms-shipped.txt", text);
  qvtest::LogCapture log("ew");
  RoomCodeTable table;
  table.load("text/rooms-shipped.txt");
  EXPECT_EQ(log.text(), "");
  // Without this check an empty table could pass the loop below unnoticed if the text held no
  // usable line.
  ASSERT_GT(table.size(), 0u);
  size_t lines = 0;
  for (size_t start = 0; start < text.size(); start = text.find('\n', start) + 1, ++lines) {
    const std::string line = text.substr(start, text.find('\n', start) - start);
    const std::string code = line.substr(0, line.find(' '));
    EXPECT_EQ(code.size(), 2u) << line;
    // Going to the model and back fails as soon as two codes share a model, since the reverse
    // lookup holds one code for each.
    EXPECT_EQ(table.getLetterCode(table.getModelName(code)), code) << "each model has one code: " << line;
  }
  // A repeated code replaces its entry instead of adding one, which would leave the table smaller
  // than the number of lines.
  EXPECT_EQ(table.size(), lines) << "no code given twice";
  // Unknown codes are logged, so a log that is still empty shows that each lookup in the loop
  // found its entry.
  EXPECT_EQ(log.text(), "");
}
