/*
 * Fills an ordered map from code to model file name and answers lookups in both directions from
 * it. load passes each piece that getline delivers to readLine, which stores it when it splits
 * into exactly two words. A code is found through the map's order, a model by walking the entries.
 * When nothing matches, both lookups log an error and hand back their argument, cut at its first
 * line end.
 */
#include "app/RoomCodeTable.h"

#include "assets/PackedFile.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"

#include <vector>

namespace {

// Carriage returns separate words too, so a file with CR-LF line ends maps
// both ways like any other.
const char* const kWordSeparators = " \t\r\n";
constexpr int kWordsPerLine = 2;

// Without a line end find_first_of gives npos, and substr then keeps the whole text.
std::string cutAtLineEnd(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

}  // namespace

void RoomCodeTable::load(const std::string& fileName) {
  PackedFile file;
  char buffer[kMaxLineLength + 1];
  // The first line is read here so that an empty file is reported like one that did not open.
  if (!file.open(fileName) || file.getline(buffer, sizeof buffer) < 0) {
    ErrorLog::printError("GameState::getRoomModelName(): Error loading %s.  No rooms available!\n", fileName.c_str());
    return;
  }
  do {
    readLine(fileName, buffer);
  } while (file.getline(buffer, sizeof buffer) >= 0);
  file.close();
}

void RoomCodeTable::readLine(const std::string& fileName, const std::string& line) {
  std::vector<std::string> words;
  if (tokenize(line, kWordSeparators, words) != kWordsPerLine) {
    ErrorLog::printWarning("GameState::getRoomModelName: Ignoring invalid line in %s: %s\n", fileName.c_str(),
                           cutAtLineEnd(line).c_str());
    return;
  }
  mCodes[words[0]] = words[1];
}

std::string RoomCodeTable::getModelName(const std::string& code) const {
  auto it = mCodes.find(code);
  if (it != mCodes.end()) return cutAtLineEnd(it->second);
  ErrorLog::printError("GameState::getRoomModelName(%s): Invalid room code, returning twoLetterCode as model name.\n",
                       code.c_str());
  return cutAtLineEnd(code);
}

std::string RoomCodeTable::getLetterCode(const std::string& modelName) const {
  for (const auto& entry : mCodes) {
    if (entry.second == modelName) return cutAtLineEnd(entry.first);
  }
  ErrorLog::printError(
      "GameState::getRoomLetterCode(%s): Invalid model name, returning model name as letter code.\n",
      modelName.c_str());
  return cutAtLineEnd(modelName);
}
