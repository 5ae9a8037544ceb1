#ifndef QV_UTIL_LOOSEGAMEFILE_H
#define QV_UTIL_LOOSEGAMEFILE_H

#include "util/GameFileReader.h"

#include <fstream>

// A game file read as a plain file under a base directory. Only game-file
// names are opened: relative, without "." or ".." components, naming a
// regular file; "\" counts as a separator like "/". Anything else, and a
// file that cannot be read, gives a reader that is at its end.
class LooseGameFile : public GameFileReader {
public:
  LooseGameFile(const std::string& baseDirectory, const std::string& name);

  bool eof() override;
  int getline(char* buffer, int size) override;
  std::istream* getStream() override;
  void close() override;

  bool isOpen() const { return mStream.is_open(); }

  // Whether the name may be opened as a game file: see the class comment.
  static bool isGameFileName(const std::string& name);

private:
  std::ifstream mStream;
};

#endif
