#ifndef QV_VM_SEARCHPATHREADER_H
#define QV_VM_SEARCHPATHREADER_H

#include "assets/VMFSearchPathReader.h"

#include <string>

// SP for the loader: the file's search path becomes the code manager's
// while the file is read. The file comes from outside, so directories that
// would leave the game's folders (absolute, or with "." or ".." parts) are
// dropped with a message.
class SearchPathReader : public VMFSearchPathReader {
public:
  SearchPathReader(ChuffReader& reader, const std::string& codeName)
      : VMFSearchPathReader(reader), mCodeName(codeName) {}
  ~SearchPathReader() override;
  ChuffObj* readData(const std::string& tag, ChuffObj* parent, uint32_t size, ChuffIStream& in) override;

  // True for a relative directory that stays inside the game's folders.
  static bool isGameDirectory(const std::string& directory);

private:
  std::string mCodeName;
};

#endif
