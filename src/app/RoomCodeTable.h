#ifndef QV_APP_ROOMCODETABLE_H
#define QV_APP_ROOMCODETABLE_H

#include <map>
#include <string>

// Scenarios name the rooms of their arena by short codes; this table maps
// each code to the file name of its room model and back. It is read from a
// text file of lines "<code> <model file>", blanks and tabs around the two
// words free; a line without exactly two words is warned about and skipped,
// and a later line for a code replaces the earlier one.
class RoomCodeTable {
public:
  // Lines are read this many characters at a time; a longer line is taken
  // in parts, each handled as a line of its own.
  static constexpr int kMaxLineLength = 255;

  // Reads the game file into the table. A missing or empty file is reported
  // and leaves the table as it was.
  void load(const std::string& fileName);

  // The model of the code; an unknown code is reported and is the answer.
  std::string getModelName(const std::string& code) const;
  // The code of the model, the first in code order when several name it; an
  // unknown model is reported and is the answer.
  std::string getLetterCode(const std::string& modelName) const;

  size_t size() const { return mCodes.size(); }
  void clear() { mCodes.clear(); }

private:
  void readLine(const std::string& fileName, const std::string& line);

  std::map<std::string, std::string> mCodes;  // ordered byte-wise by code
};

#endif
