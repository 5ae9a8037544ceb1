// The room code table (text/RoomCodes.txt): read as the game state reads it,
// as a game file of the program directory, then every code and model it
// holds is looked up both ways.

#include "FuzzSupport.h"

#include "app/RoomCodeTable.h"
#include "util/StringUtil.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qvfuzz::setUpProcess();
  qvfuzz::writeScratchFile("data/text/fuzzrooms.txt", data, size);
  RoomCodeTable table;
  table.load("text/fuzzrooms.txt");
  if (qvfuzz::errorLogged("No rooms available")) return 0;
  qvfuzz::reachedReader();
  std::vector<std::string> words;
  tokenize(qvfuzz::textOf(data, size), " \t\r\n", words);
  for (const std::string& word : words) {
    table.getLetterCode(table.getModelName(word));
  }
  return 0;
}
