/*
 * Ties a game file's lifetime to the stream source: close() ends reads first, then the file under
 * them.
 */
#include "assets/ChuffIOPacked.h"

ChuffIOPacked::ChuffIOPacked(const std::string& name, bool direct)
    : ChuffPackedGameFile(name, direct), ChuffIOIStream(stream()) {}

ChuffIOPacked::~ChuffIOPacked() { mFile.close(); }

bool ChuffIOPacked::close() {
  ChuffIOIStream::close();
  mFile.close();
  mOpen = false;
  return true;
}
